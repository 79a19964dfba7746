// A tree of host windows (and one scroll box) on either backend, for the rule that a change of
// BufferedChildrens reaches every descendant that takes the flag from its parent:
//   top ─┬─ taker ── takerChild            (both take it from their parent)
//        ├─ own ──── ownChild              (own keeps its flag; its child takes own's)
//        └─ box ──── boxed                 (a scroll box is no host window: boxed gets false)
#pragma once

#include "platform/NativeHostWindow.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct THostWindowTree {
  using TMake = std::function<std::unique_ptr<TNativeControl>(TNativeKind)>;

  explicit THostWindowTree(const TMake& make)
  {
    const auto add = [&](const char* name, TNativeKind kind, const char* parent) {
      auto control = make(kind);
      control->setComponentName(QString::fromLatin1(name));
      if (parent)
        control->setNativeParent(Windows.at(parent).get());
      Windows.emplace(name, std::move(control));
    };
    add("top", TNativeKind::Layout, nullptr);
    add("taker", TNativeKind::Layout, "top");
    add("takerChild", TNativeKind::Layout, "taker");
    add("own", TNativeKind::Layout, "top");
    add("ownChild", TNativeKind::Layout, "own");
    add("box", TNativeKind::ScrollBox, "top");
    add("boxed", TNativeKind::Layout, "box");
    // own sets its flag itself: it stops taking its parent's.
    host("own").setBufferedChildrens(false);
    host("own").setBufferedChildrens(true);
  }
  ~THostWindowTree()
  {
    // Children first, so that no window outlives its parent in the map's order.
    for (const char* name : {"boxed", "box", "ownChild", "own", "takerChild", "taker", "top"})
      Windows.erase(name);
  }

  TNativeHostWindow& host(const char* name) { return *hostWindowOf(Windows.at(name).get()); }
  // "name=0/1" for every host window below top, in the drawing's order.
  QString flags()
  {
    QString text;
    for (const char* name : {"taker", "takerChild", "own", "ownChild", "boxed"})
      text += QStringLiteral("%1=%2 ").arg(QString::fromLatin1(name)).arg(int(host(name).bufferedChildrens()));
    return text.trimmed();
  }

  std::map<std::string, std::unique_ptr<TNativeControl>> Windows;
};

// Steps on the tree, each with the flags it leaves ("name=0/1" below top, as flags() gives).
struct TBufferedStep {
  const char* Step;
  std::function<void(THostWindowTree&)> Apply;
  const char* Flags;
};

inline std::vector<TBufferedStep> bufferedChildrensSteps()
{
  return {
      {"TopOffReachesEveryTaker",
       [](THostWindowTree& t) { t.host("top").setBufferedChildrens(false); },
       "taker=0 takerChild=0 own=1 ownChild=1 boxed=1"},
      {"TakerStopsTakingAndTopComesBackOn",
       [](THostWindowTree& t) {
         t.host("taker").setParentBufferedChildrens(false);
         t.host("top").setBufferedChildrens(true);
       },
       "taker=0 takerChild=0 own=1 ownChild=1 boxed=1"},
      {"TakerTakesAgainAndPassesItOn",
       [](THostWindowTree& t) { t.host("taker").setParentBufferedChildrens(true); },
       "taker=1 takerChild=1 own=1 ownChild=1 boxed=1"},
      {"UnderAScrollBoxTakingGivesFalse",
       [](THostWindowTree& t) {
         t.host("boxed").setParentBufferedChildrens(false);
         t.host("boxed").setParentBufferedChildrens(true);
       },
       "taker=1 takerChild=1 own=1 ownChild=1 boxed=0"},
  };
}

// Runs the steps on the tree; the flags after each, as "step: flags" lines.
inline QString runBufferedChildrensSteps(THostWindowTree& tree)
{
  QString text;
  for (const TBufferedStep& step : bufferedChildrensSteps()) {
    step.Apply(tree);
    text += QString::fromLatin1(step.Step) + QStringLiteral(": ") + tree.flags() + u'\n';
  }
  return text;
}

// What runBufferedChildrensSteps gives when every step holds.
inline QString expectedBufferedChildrensSteps()
{
  QString text;
  for (const TBufferedStep& step : bufferedChildrensSteps())
    text += QString::fromLatin1(step.Step) + QStringLiteral(": ") + QString::fromLatin1(step.Flags) + u'\n';
  return text;
}
