// The fallback page as a label with its links: see QtAccessibleFallbackPage.h.
#include "platform/qt/accessible/QtAccessibleFallbackPage.h"

#include "platform/qt/accessible/QtAccessibleChildren_p.h"
#include "platform/qt/accessible/QtAccessibleControl.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The object name that marks a fallback page for the factory.
constexpr char kPageObjectName[] = "vyndFallbackPage";
// The page's property: the link whose focus the screen reader heard last (-1 or none: none).
constexpr char kHeardLinkProperty[] = "vyndHeardLink";

// One link of the page: its run of the document (positions) and what it shows.
struct TLink {
  int start;
  int end;
  QString href;
  QString text;
};

// A document text as it is spoken: pictures (object characters) and line breaks are blanks,
// runs of blanks one.
QString spoken(QString text)
{
  text.replace(QChar::ObjectReplacementCharacter, u' ').replace(QChar::LineSeparator, u' ');
  return text.simplified();
}

// The page's links in document order: each run of anchor text with one address.
std::vector<TLink> linksOf(const QTextBrowser& page)
{
  std::vector<TLink> links;
  for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next())
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!fragment.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
        continue;
      const int start = fragment.position();
      if (!links.empty() && links.back().end == start && links.back().href == format.anchorHref()) {
        links.back().end += fragment.length();
        links.back().text += fragment.text();
      } else {
        links.push_back({start, start + fragment.length(), format.anchorHref(), fragment.text()});
      }
    }
  for (TLink& link : links)
    link.text = spoken(link.text);
  return links;
}

// The link the document's selection is on (Tab selects the link it reaches); -1 for none.
int selectedLink(const QTextBrowser& page, const std::vector<TLink>& links)
{
  const QTextCursor cursor = page.textCursor();
  if (!cursor.hasSelection())
    return -1;
  for (size_t i = 0; i < links.size(); ++i)
    if (cursor.selectionStart() >= links[i].start && cursor.selectionEnd() <= links[i].end)
      return int(i);
  return -1;
}

// The page's text: its blocks' texts, one a line, empty blocks left out.
QString pageText(const QTextBrowser& page)
{
  QStringList lines;
  for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next())
    if (const QString line = spoken(block.text()); !line.isEmpty())
      lines << line;
  return lines.join(u'\n');
}

// One link of a page, as the page's interface reports it. It lives as long as the page's
// interface; once the page shows fewer links it reports itself invalid.
class TAccessibleFallbackLink : public TQtAccessibleVirtualChild, public QAccessibleActionInterface {
public:
  TAccessibleFallbackLink(QTextBrowser* page, int index) : TQtAccessibleVirtualChild(page), fIndex(index) {}

  bool isValid() const override { return link().has_value(); }
  QString text(QAccessible::Text t) const override
  {
    const std::optional<TLink> shown = link();
    return shown && t == QAccessible::Name ? shown->text : QString();
  }
  QRect rect() const override
  {
    const std::optional<TLink> shown = link();
    if (!shown)
      return {};
    QTextCursor at(page().document());
    at.setPosition(shown->start);
    QRect area = page().cursorRect(at);
    at.setPosition(shown->end);
    area = area.united(page().cursorRect(at));
    return QRect(page().viewport()->mapToGlobal(area.topLeft()), area.size());
  }
  QAccessible::Role role() const override { return QAccessible::Link; }
  QAccessible::State state() const override
  {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = true;
    state.linked = true;
    state.focused = page().hasFocus() && selectedLink(page(), linksOf(page())) == fIndex;
    state.invisible = !page().isVisible();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override
  {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  // Pressing opens the link as Enter does; the focus action puts the keyboard on it.
  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override
  {
    const std::optional<TLink> shown = link();
    if (!shown)
      return;
    if (name == pressAction()) {
      Q_EMIT page().anchorClicked(QUrl(shown->href));
    } else if (name == setFocusAction()) {
      QTextCursor selection(page().document());
      selection.setPosition(shown->start);
      selection.setPosition(shown->end, QTextCursor::KeepAnchor);
      page().setTextCursor(selection);
      page().setFocus(Qt::OtherFocusReason);
      fallbackPageFocusMoved(page());
    }
  }

private:
  std::optional<TLink> link() const
  {
    if (!fOwner)
      return std::nullopt;
    const std::vector<TLink> links = linksOf(page());
    return fIndex < int(links.size()) ? std::optional(links[size_t(fIndex)]) : std::nullopt;
  }

  QTextBrowser& page() const { return *static_cast<QTextBrowser*>(fOwner.data()); }

  int fIndex;
};

// The page: a label of its text, its links its children (the document's viewport and scroll
// bars are not shown to screen readers).
class TAccessibleFallbackPage : public QAccessibleWidget {
public:
  explicit TAccessibleFallbackPage(QTextBrowser* page) : QAccessibleWidget(page, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override
  {
    return t == QAccessible::Name ? pageText(page()) : QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override
  {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }
  int childCount() const override { return int(linksOf(page()).size()); }
  QAccessibleInterface* child(int index) const override
  {
    if (index < 0 || index >= childCount())
      return nullptr;
    return fLinks.at(index, [&] { return new TAccessibleFallbackLink(&page(), index); });
  }
  int indexOfChild(const QAccessibleInterface* child) const override { return fLinks.indexOf(child, childCount()); }
  QAccessibleInterface* focusChild() const override
  {
    const int focused = page().hasFocus() ? selectedLink(page(), linksOf(page())) : -1;
    return focused >= 0 ? child(focused) : nullptr;
  }

private:
  QTextBrowser& page() const { return *static_cast<QTextBrowser*>(widget()); }

  // The links' interfaces made so far.
  mutable TQtAccessibleChildren fLinks;
};

QAccessibleInterface* fallbackPageAccessible(const QString&, QObject* object)
{
  auto* page = qobject_cast<QTextBrowser*>(object);
  return page && page->objectName() == QLatin1StringView(kPageObjectName) ? new TAccessibleFallbackPage(page) : nullptr;
}

} // namespace

void makeAccessibleFallbackPage(QTextBrowser& page)
{
  installQtAccessibleFactoryOnce("vyndFallbackPageAccessible", fallbackPageAccessible);
  page.setObjectName(QLatin1StringView(kPageObjectName));
}

void fallbackPageFocusMoved(QTextBrowser& page)
{
  const int focused = page.hasFocus() ? selectedLink(page, linksOf(page)) : -1;
  const QVariant heard = page.property(kHeardLinkProperty);
  page.setProperty(kHeardLinkProperty, focused);
  if (focused < 0 || (heard.isValid() && heard.toInt() == focused))
    return;
  QAccessibleEvent focus(&page, QAccessible::Focus);
  focus.setChild(focused);
  QAccessible::updateAccessibility(&focus);
}

void fallbackPageShown(QTextBrowser& page)
{
  page.setProperty(kHeardLinkProperty, -1);
  if (!page.hasFocus())
    return;
  QAccessibleEvent renamed(&page, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}
