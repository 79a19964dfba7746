// The selector search: a small parser into compound steps, then a left-to-right walk over
// sets of elements.
#include "scripter/web/NodeSelector.h"

#include "core/Exception.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// Finds the elements below a context node that match a CSS-like selector. The parser first turns
// the whole text into comma-separated groups of compound steps and throws on anything it cannot
// read, so no search starts on a bad selector. Each group then begins at the context, and every
// step replaces the current set of nodes with the matches found below it. These sets are kept in
// document order without duplicates, which the position filters and the subtree walk both rely on.
enum class TCombinator { Descendant, Child };
enum class TPosition { First, Last, Eq };

struct TAttrTest {
  QString Name;
  // Unset means that the attribute only has to exist, as in [href]; an empty string, as in
  // [href=""], must match an empty value.
  std::optional<QString> Value;
};

struct TCompound {
  TCombinator Combinator = TCombinator::Descendant; // how it joins the compound before it
  QString Tag;                                      // empty or "*": any element
  QString Id;
  QStringList Classes;
  std::vector<TAttrTest> Attrs;
  // Applied in the order written, after all other tests of the compound.
  std::vector<std::pair<TPosition, qint32>> Positions;
};

using TSelector = std::vector<TCompound>;

class TSelectorParser {
public:
  explicit TSelectorParser(const QString& text) : fText(text) {}

  // Every comma must be followed by another selector, so an empty text or a trailing comma fails.
  std::vector<TSelector> parse()
  {
    std::vector<TSelector> groups;
    for (;;) {
      groups.push_back(selector());
      skipBlanks();
      if (atEnd())
        return groups;
      if (peek() != u',')
        fail();
      ++fPos;
    }
  }

private:
  [[noreturn]] void fail() const { throw Exception(u"Unsupported selector: %1"_s.arg(fText)); }
  bool atEnd() const { return fPos >= fText.size(); }
  // Yields a null character at the end, which equals no punctuation and is no name character, so
  // callers can compare without checking for the end.
  QChar peek() const { return atEnd() ? QChar() : fText.at(fPos); }
  void skipBlanks()
  {
    while (!atEnd() && peek().isSpace())
      ++fPos;
  }
  static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_'; }
  QString name()
  {
    const qsizetype start = fPos;
    while (!atEnd() && isNameChar(peek()))
      ++fPos;
    if (fPos == start)
      fail();
    return fText.mid(start, fPos - start);
  }

  TSelector selector()
  {
    TSelector steps;
    skipBlanks();
    steps.push_back(compound(TCombinator::Descendant));
    for (;;) {
      // Remembering the position shows whether any blank was skipped: "div p" is a descendant
      // step, while "[a]p" has nothing joining its compounds and fails.
      const qsizetype before = fPos;
      skipBlanks();
      if (atEnd() || peek() == u',')
        return steps;
      TCombinator combinator = TCombinator::Descendant;
      if (peek() == u'>') {
        combinator = TCombinator::Child;
        ++fPos;
        skipBlanks();
      } else if (fPos == before) {
        fail(); // two compounds must be joined by a blank or ">"
      }
      steps.push_back(compound(combinator));
    }
  }

  TCompound compound(TCombinator combinator)
  {
    TCompound c;
    c.Combinator = combinator;
    if (peek() == u'*') {
      c.Tag = u"*"_s;
      ++fPos;
    } else if (!atEnd() && isNameChar(peek())) {
      c.Tag = name();
    }
    // At least one part is required, so a selector that starts with ">" or has two in a row fails
    // here.
    bool any = !c.Tag.isEmpty();
    for (;; any = true) {
      const QChar ch = peek();
      if (ch == u'#') {
        ++fPos;
        // A repeated id replaces the earlier one, whereas classes, attributes and positions add
        // up.
        c.Id = name();
      } else if (ch == u'.') {
        ++fPos;
        c.Classes.append(name());
      } else if (ch == u'[') {
        ++fPos;
        c.Attrs.push_back(attrTest());
      } else if (ch == u':') {
        ++fPos;
        c.Positions.push_back(position());
      } else {
        break;
      }
    }
    if (!any)
      fail();
    return c;
  }

  TAttrTest attrTest()
  {
    skipBlanks();
    TAttrTest test{name(), std::nullopt};
    skipBlanks();
    if (peek() == u'=') {
      ++fPos;
      skipBlanks();
      const QChar quote = peek();
      if (quote == u'"' || quote == u'\'') {
        // The value runs to the next quote of the same kind, with no escapes. An unquoted value
        // may hold name characters only, so one with a slash needs quotes.
        const qsizetype end = fText.indexOf(quote, fPos + 1);
        if (end < 0)
          fail();
        test.Value = fText.mid(fPos + 1, end - fPos - 1);
        fPos = end + 1;
      } else {
        test.Value = name();
      }
      skipBlanks();
    }
    if (peek() != u']')
      fail();
    ++fPos;
    return test;
  }

  std::pair<TPosition, qint32> position()
  {
    const QString word = name();
    if (word == u"first")
      return {TPosition::First, 0};
    if (word == u"last")
      return {TPosition::Last, 0};
    if (word != u"eq" || peek() != u'(')
      fail();
    const qsizetype end = fText.indexOf(u')', fPos);
    if (end < 0)
      fail();
    bool ok = false;
    // Blanks around the number are allowed. A negative number parses, but later selects nothing.
    const qint32 n = fText.mid(fPos + 1, end - fPos - 1).trimmed().toInt(&ok);
    if (!ok)
      fail();
    fPos = end + 1;
    return {TPosition::Eq, n};
  }

  const QString& fText;
  qsizetype fPos = 0;
};

bool matches(const TNodeTree& tree, pugi::xml_node node, const TCompound& c)
{
  // Text, comments and other non-elements are visited by the walks too and are dropped here.
  if (node.type() != pugi::node_element)
    return false;
  if (!c.Tag.isEmpty() && c.Tag != u"*" && !nodetree::sameName(tree, node.name(), c.Tag))
    return false;
  if (!c.Id.isEmpty() && nodetree::attribute(node, u"id"_s) != c.Id)
    return false;
  if (!c.Classes.isEmpty()) {
    const QStringList has = nodetree::classes(node);
    for (const QString& cls : c.Classes)
      if (!has.contains(cls))
        return false;
  }
  for (const TAttrTest& test : c.Attrs) {
    // The attribute name is looked up exactly as written, while tag names go through
    // nodetree::sameName.
    const pugi::xml_attribute a = node.attribute(test.Name.toUtf8().constData());
    if (!a || (test.Value && QString::fromUtf8(a.value()) != *test.Value))
      return false;
  }
  return true;
}

// Every element below node in document order (node itself excluded).
template <typename F> void forEachDescendant(pugi::xml_node node, F&& visit)
{
  // Walks with parent and sibling links instead of recursion, so a very deep tree cannot exhaust
  // the call stack. After a last child it climbs until an ancestor has a next sibling, and stops
  // on reaching the start node.
  for (pugi::xml_node n = node.first_child(); n && n != node;) {
    visit(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != node && !n.next_sibling())
      n = n.parent();
    if (n != node)
      n = n.next_sibling();
  }
}

// Orders nodes as the document does, each once.
void toDocumentOrder(pugi::xml_node root, std::vector<pugi::xml_node>& nodes)
{
  // Numbers the whole tree below root, which must contain every node given, since a missing one
  // would be numbered 0. Duplicates share a number and end up adjacent after sorting, as
  // std::unique needs.
  std::unordered_map<pugi::xml_node_struct*, size_t> order;
  size_t next = 0;
  forEachDescendant(root, [&](pugi::xml_node n) { order[n.internal_object()] = next++; });
  std::sort(nodes.begin(), nodes.end(), [&](pugi::xml_node a, pugi::xml_node b) {
    return order[a.internal_object()] < order[b.internal_object()];
  });
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

} // namespace

std::vector<pugi::xml_node> selectNodes(const TNodeTree& tree, pugi::xml_node context, const QString& selector)
{
  const std::vector<TSelector> groups = TSelectorParser(selector).parse();
  std::vector<pugi::xml_node> all;
  for (const TSelector& steps : groups) {
    // Starting from the context's descendants means that the context itself is never a result.
    std::vector<pugi::xml_node> current{context};
    for (const TCompound& step : steps) {
      std::vector<pugi::xml_node> next;
      // Keeps an element reached from several starting nodes from being taken twice.
      std::unordered_set<pugi::xml_node_struct*> seen;
      auto take = [&](pugi::xml_node n) {
        if (matches(tree, n, step) && seen.insert(n.internal_object()).second)
          next.push_back(n);
      };
      // A node inside a subtree already walked has had its own subtree walked with it, so
      // each node is visited once (nested nodes would make the walk grow with the square).
      std::unordered_set<pugi::xml_node_struct*> walked;
      for (pugi::xml_node from : current) {
        if (step.Combinator == TCombinator::Child) {
          for (pugi::xml_node n = from.first_child(); n; n = n.next_sibling())
            take(n);
        } else if (!walked.contains(from.internal_object())) {
          // Skipping nested starting nodes works because the set is in document order: an outer
          // node comes before those inside it and has already covered their subtrees.
          forEachDescendant(from, [&](pugi::xml_node n) {
            if (current.size() > 1)
              walked.insert(n.internal_object());
            take(n);
          });
        }
      }
      // Several starting nodes can yield matches out of order. If an outer div holds p1, an inner
      // div with p2, then p3, the child step gives p1, p3, p2 until sorted. A single start already
      // yields document order.
      if (current.size() > 1)
        toDocumentOrder(tree.Doc, next);
      for (const auto& [position, n] : step.Positions) {
        if (next.empty())
          break;
        // Positions count over the step's whole result, not per parent: "ul li:first" gives one li
        // in total. Each filter works on what the one before left, and an index past the end
        // empties the set.
        if (position == TPosition::First)
          next = {next.front()};
        else if (position == TPosition::Last)
          next = {next.back()};
        else
          next = n >= 0 && size_t(n) < next.size() ? std::vector<pugi::xml_node>{next[size_t(n)]}
                                                   : std::vector<pugi::xml_node>{};
      }
      current = std::move(next);
    }
    all.insert(all.end(), current.begin(), current.end());
  }
  // Groups may overlap or come in another order than the document, so "b, a" is merged and sorted;
  // a single group already is in order.
  if (groups.size() > 1)
    toDocumentOrder(tree.Doc, all);
  return all;
}
