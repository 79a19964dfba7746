// What the interfaces of widgets with virtual children share (a list's rows, a page's links):
// the child's interface, which has no object and no children of its own and whose window and
// parent are its widget's, and the owner's record of the children it made.
//
// Main thread only.
#pragma once

#include "platform/qt/accessible/QtAtSpiStateRelay.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <vector>

// A virtual child of a widget's interface; its widget may go before it (it then reports no
// window and no parent).
class TQtAccessibleVirtualChild : public QAccessibleInterface {
public:
  explicit TQtAccessibleVirtualChild(QWidget* owner) : fOwner(owner) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return fOwner ? fOwner->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(fOwner.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

protected:
  QPointer<QWidget> fOwner;
};

// Deletes the interfaces of `ids` so that none of their ids is given to the next interface
// made. Qt gives a new interface the id it gave last when that one is free again, and a screen
// reader that kept what it read of the deleted one would read it for the new one: a placeholder,
// seen by no one, takes the id Qt gives next while they go.
inline void deleteAccessibleInterfaces(const std::vector<QAccessible::Id>& ids)
{
  class TPlaceholder : public TQtAccessibleVirtualChild {
  public:
    TPlaceholder() : TQtAccessibleVirtualChild(nullptr) {}
    bool isValid() const override { return false; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
  };
  if (ids.empty())
    return;
  const QAccessible::Id placeholder = QAccessible::registerAccessibleInterface(new TPlaceholder);
  for (const QAccessible::Id id : ids)
    QAccessible::deleteAccessibleInterface(id);
  QAccessible::deleteAccessibleInterface(placeholder);
}

// The children an interface made, by index: each made once and registered with Qt (which then
// owns it), deleted with the record (deleteAccessibleInterfaces). A child whose index is no
// longer shown reports itself invalid (its own isValid).
// A child may be made for one look of what it shows (a text the owner composes, say, of its name
// and states): asked for another look at its index, or when the one made there now stands for
// something at another index (stays() false), the record makes a new child there. The old one
// is superseded: no longer the child the owner gives at any index (current() says so), but a
// screen reader may still hold it, so it lives on and keeps answering for as long as it reports
// itself valid. Superseded children that report themselves invalid are deleted once the event
// loop is back (one may be answering a question meanwhile), and so are the oldest beyond
// kKeptSuperseded; all go with the record.
class TQtAccessibleChildren {
public:
  // Superseded children kept valid at most; beyond it the oldest go. A screen reader holds the
  // objects of its latest few events (its focus, the object it reads again); a list moved along
  // row by row supersedes two objects a move, so this covers well over a hundred moves since the
  // reader last looked, while the memory of a list read for hours stays bounded.
  static constexpr std::size_t kKeptSuperseded = 256;

  TQtAccessibleChildren() = default;
  TQtAccessibleChildren(const TQtAccessibleChildren&) = delete;
  TQtAccessibleChildren& operator=(const TQtAccessibleChildren&) = delete;
  ~TQtAccessibleChildren()
  {
    std::vector<QAccessible::Id> ids(fSuperseded->ids.begin(), fSuperseded->ids.end());
    for (const auto& [index, made] : fMade)
      ids.push_back(made.id);
    deleteAccessibleInterfaces(ids);
  }

  // The child at index, made by make() the first time.
  template <typename F> QAccessibleInterface* at(int index, F make)
  {
    return at(index, QString(), make, [](const QAccessibleInterface*) { return true; });
  }
  // The child at index for that look, made by make() the first time, when the look changed, or
  // when stays(the child made there) says it no longer stands at index.
  template <typename F, typename S> QAccessibleInterface* at(int index, const QString& look, F make, S stays)
  {
    if (const auto found = fMade.find(index); found != fMade.end()) {
      QAccessibleInterface* made = QAccessible::accessibleInterface(found->second.id);
      if (made && found->second.look == look && stays(made))
        return made;
      if (made)
        supersede(found->second.id);
    }
    QAccessibleInterface* made = make();
    fMade[index] = {QAccessible::registerAccessibleInterface(made), look};
    return made;
  }
  // Supersedes every child whose look at its index is no longer lookAt(index), or that
  // stays(child, index) says no longer stands at its index: what changed is told to screen readers as
  // soon as it changes, not when they next ask for the child.
  // Only the children made at indexes first to last are looked at.
  template <typename L, typename S>
  void review(L lookAt, S stays, int first = 0, int last = std::numeric_limits<int>::max())
  {
    for (auto it = fMade.lower_bound(first); it != fMade.end() && it->first <= last;) {
      QAccessibleInterface* made = QAccessible::accessibleInterface(it->second.id);
      if (made && stays(made, it->first) && it->second.look == lookAt(it->first)) {
        ++it;
        continue;
      }
      if (made)
        supersede(it->second.id);
      it = fMade.erase(it);
    }
  }
  // The child made at index for its latest look; 0 when there is none.
  QAccessible::Id madeAt(int index) const
  {
    const auto found = fMade.find(index);
    return found != fMade.end() ? found->second.id : 0;
  }
  // Whether child is the one made at index for its latest look.
  bool current(const QAccessibleInterface* child, int index) const
  {
    const auto found = fMade.find(index);
    return found != fMade.end() && found->second.id == QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  }
  // The index of child among the first `count`; -1 when it is none of them.
  int indexOf(const QAccessibleInterface* child, int count) const
  {
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (const auto& [index, made] : fMade)
      if (made.id == id)
        return index < count ? index : -1;
    return -1;
  }

private:
  struct TMade {
    QAccessible::Id id;
    QString look;
  };
  // The superseded children, oldest first, and whether a pass of the event loop will prune them.
  struct TSuperseded {
    std::deque<QAccessible::Id> ids;
    bool prunePending = false;
  };

  // Keeps the child among the superseded, tells screen readers it is transient from now on
  // (what they kept of it is what it showed before its look changed), and has the superseded
  // pruned on the event loop's next pass.
  void supersede(QAccessible::Id id)
  {
    fSuperseded->ids.push_back(id);
    tellScreenReadersState(id, QStringLiteral("transient"), true);
    if (fSuperseded->prunePending || !QCoreApplication::instance())
      return;
    fSuperseded->prunePending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [superseded = std::weak_ptr<TSuperseded>(fSuperseded)] {
          if (const auto left = superseded.lock())
            prune(*left);
        },
        Qt::QueuedConnection);
  }

  // Deletes the superseded children that report themselves invalid, and the oldest beyond
  // kKeptSuperseded.
  static void prune(TSuperseded& superseded)
  {
    superseded.prunePending = false;
    const std::size_t over = superseded.ids.size() > kKeptSuperseded ? superseded.ids.size() - kKeptSuperseded : 0;
    std::vector<QAccessible::Id> gone;
    std::deque<QAccessible::Id> kept;
    for (std::size_t k = 0; k < superseded.ids.size(); ++k) {
      const QAccessibleInterface* child = QAccessible::accessibleInterface(superseded.ids[k]);
      if (k < over || !child || !child->isValid())
        gone.push_back(superseded.ids[k]);
      else
        kept.push_back(superseded.ids[k]);
    }
    superseded.ids.swap(kept);
    deleteAccessibleInterfaces(gone);
  }

  std::map<int, TMade> fMade;
  // Shared with the pending pass, which finds it gone when the record went first.
  const std::shared_ptr<TSuperseded> fSuperseded = std::make_shared<TSuperseded>();
};
