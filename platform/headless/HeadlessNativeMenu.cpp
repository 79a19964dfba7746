// The headless menus: see HeadlessNativeMenu.h.
#include "platform/headless/HeadlessNativeMenu.h"

#include "platform/ShortCutText.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Keeps menus as a tree in memory that can be printed, searched by index path and clicked. The
// lists hold plain pointers, while the caller owns the items, menus and actions; these enter a
// list when constructed and leave it when destroyed. Items therefore have to go before the menu or
// item that contains them, and the platform has to outlive its menus and actions.
void dumpItems(const std::vector<THeadlessNativeMenuItem*>& items, const QString& indent, QStringList& lines)
{
  using TCheckMark = THeadlessNativeMenuItem::TCheckMark;
  for (const THeadlessNativeMenuItem* item : items) {
    QString line = indent + item->caption().replace(u'\t', u"\\t"_s);
    if (item->shortCut() != 0)
      line += u" ["_s + shortCutToText(item->shortCut()) + u']';
    // An item whose check was never set prints no mark; one set to unchecked prints " [ ]".
    if (item->checkMark() != TCheckMark::None)
      line += item->checkMark() == TCheckMark::Checked ? u" [x]"_s : u" [ ]"_s;
    if (!item->isVisible())
      line += u" hidden"_s;
    if (!item->isEnabled())
      line += u" disabled"_s;
    if (item->action())
      line += u" action"_s;
    lines.append(line);
    // Submenus of hidden or disabled items are printed too.
    dumpItems(item->items(), indent + u"  "_s, lines);
  }
}

} // namespace

std::unique_ptr<TNativeMenuItem> THeadlessMenuNode::newItem(int index)
{
  auto item = std::make_unique<THeadlessNativeMenuItem>(*this);
  // The item put itself last; it moves to its place.
  fItems.pop_back();
  // Clamped against the list without the new item: with two items present, index 5 becomes 2 (the
  // end) and -1 becomes 0.
  fItems.insert(fItems.begin() + std::clamp<qsizetype>(index, 0, qsizetype(fItems.size())), item.get());
  return item;
}

THeadlessNativeAction::THeadlessNativeAction(THeadlessGuiPlatform& platform, const TNativeControl& window)
    : fPlatform(platform), fWindow(window)
{
  fPlatform.fActions.push_back(this);
}

THeadlessNativeAction::~THeadlessNativeAction()
{
  std::erase(fPlatform.fActions, this);
}

THeadlessNativeMenuItem::THeadlessNativeMenuItem(THeadlessMenuNode& container) : fContainer(container)
{
  fContainer.fItems.push_back(this);
}

// Child items refer to this one as their container and erase themselves from its list. Holders of
// alive() can still read the flag afterwards, because they share it.
THeadlessNativeMenuItem::~THeadlessNativeMenuItem()
{
  Q_ASSERT_X(fItems.empty(), "THeadlessNativeMenuItem", "a submenu's items go before their item");
  std::erase(fContainer.fItems, this);
  *fAlive = false;
}

QString THeadlessNativeMenuItem::caption() const
{
  // Only the caption comes from the action; shortcut, visibility and enabled state stay the item's
  // own.
  return fAction ? fAction->caption() : fCaption;
}

bool THeadlessNativeMenuItem::clickByUser() const
{
  if (!fVisible || !fEnabled || !fItems.empty())
    return false;
  // A bound action replaces the item's click, so click() is not raised as well.
  if (fAction)
    fAction->execute();
  else
    click();
  return true;
}

THeadlessNativeMenu::THeadlessNativeMenu(THeadlessGuiPlatform& platform,
                                         TNativeMenuKind kind,
                                         const TNativeControl& window)
    : fPlatform(platform), fKind(kind), fWindow(window)
{
  fPlatform.fMenus.push_back(this);
}

THeadlessNativeMenu::~THeadlessNativeMenu()
{
  Q_ASSERT_X(fItems.empty(), "THeadlessNativeMenu", "a menu's items go before the menu");
  std::erase(fPlatform.fMenus, this);
}

std::unique_ptr<TNativeAction> THeadlessNativeMenu::createAction()
{
  return std::make_unique<THeadlessNativeAction>(fPlatform, fWindow);
}

void THeadlessNativeMenu::popup(const TNativeControl* relativeTo, const QPoint& point)
{
  // For other menu kinds the call records nothing.
  if (fKind == TNativeMenuKind::Popup)
    fPopups.push_back({relativeTo, point});
}

QStringList THeadlessNativeMenu::dump() const
{
  QStringList lines;
  dumpItems(fItems, QString(), lines);
  return lines;
}

THeadlessNativeMenuItem* THeadlessNativeMenu::itemAt(std::initializer_list<int> path) const
{
  const THeadlessMenuNode* node = this;
  THeadlessNativeMenuItem* item = nullptr;
  for (const int index : path) {
    // Hidden items count in the index. Path {1, 0} is the first item in the second item's submenu,
    // and an empty path gives nullptr.
    if (index < 0 || index >= int(node->items().size()))
      return nullptr;
    item = node->items()[size_t(index)];
    node = item;
  }
  return item;
}
