// The nesting scan's model of the HTML tree builder: its stack of open elements and list of
// active formatting elements, by name, and the tag names it sorts elements by.
//
// Deviations from the tree builder, which make the model deeper than the parser's tree:
// - Table parts in a table are pushed in whatever mode the table is; start tags in a table
//   with foster parenting are pushed where the parser would pop the table first.
// - A table never closes an open p (the parser closes it outside quirks mode).
// - The formatting elements are reopened before every start tag and every text, not only
//   before those the parser reopens them for.
// - The adoption agency moves only the formatting element (its clone goes above the furthest
//   block); the elements between them that the parser takes off the stack stay on it.
// - Attributes compare by their text for the three-of-a-kind rule of formatting elements.
// A few rare constructs (a frameset inside a template's table, an adoption agency that moves
// a block under a new formatting element) nest the parser's tree a few times deeper than the
// model; the parsed tree is measured as well, so they too are refused past the bound, and the
// bound still keeps their parse linear. Measured against the parser, the model gives the same
// depth for ordinary pages.
#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace htmlnesting {

using TNames = std::unordered_set<std::string_view>;

// ORDER VOID ELEMENTS (beside the serialiser's list): elements never pushed.
extern const TNames kVoid;
// The special category of HTML elements: an end tag of another name never closes past them.
extern const TNames kSpecial;
// MathML and SVG elements that are special, and where markup inside them is HTML again.
extern const TNames kMathSpecial;
extern const TNames kMathText;
extern const TNames kSvgSpecial;
// Start tags the parser reads in a template's content before the content's kind is fixed.
extern const TNames kTemplateHead;
// Table parts that end an option list inside a table.
extern const TNames kSelectInTableEnds;
// The elements that bound the default scope.
extern const TNames kScopeBoundary;
// Start tags that close an open p first.
extern const TNames kClosesP;
// End tags that close their element when it is in scope.
extern const TNames kClosedInScope;
extern const TNames kFormatting;
// Elements that put a marker on the list of formatting elements.
extern const TNames kMarkers;
extern const TNames kImpliedEnd;
extern const TNames kHeadings;
// Start tags that end foreign content (font only with a color, face or size attribute).
extern const TNames kBreakOut;
// Start tags after which a frameset no longer replaces the body.
extern const TNames kFramesetNotOk;
extern const TNames kTableParts;

enum class TText { Data, RcData, RawText, ScriptData, PlainText };

// The tokenizer state a start tag of that name leaves the text in.
TText textAfter(std::string_view name);

enum class TScope { Default, Button, ListItem, Table, Select };

// The tree builder's stack of open elements and list of active formatting elements, by name.
class TTreeModel {
public:
  TTreeModel(qint64 base, qint64 limit) : fBase(base), fLimit(limit), fDeepest(base) {}
  qint64 deepest() const { return fDeepest; }
  bool past() const { return fDeepest > fLimit; }
  // The current node is SVG or MathML (CDATA sections are read there, raw text is not).
  bool foreign() const { return !fStack.empty() && fStack.back().Foreign; }

  TText startTag(const std::string& name, const std::string& attrs, bool selfClosing, bool fontBreaks);
  void endTag(const std::string& name);
  void text(bool blank);

private:
  struct TElement {
    std::string Name;
    quint64 Id;
    bool Foreign;
    bool Math = false;      // a MathML element (SVG when foreign otherwise)
    bool HtmlPoint = false; // markup inside is HTML again
    bool Fixed = false;     // a template whose content's kind is fixed
    bool Columns = false;   // a template of columns, where only columns and templates go
  };
  struct TEntry {
    std::string Name;
    std::string Attrs;
    quint64 Id; // 0: a marker
  };
  static constexpr size_t kNone = size_t(-1);

  static bool hiddenInput(const std::string& attrs);
  static bool foreignSpecial(const TElement& e)
  {
    return e.Foreign && (e.Math ? kMathSpecial.contains(e.Name) : kSvgSpecial.contains(e.Name));
  }
  static bool textPoint(const TElement& e) { return e.Foreign && e.Math && kMathText.contains(e.Name); }
  static bool special(const TElement& e) { return e.Foreign ? foreignSpecial(e) : kSpecial.contains(e.Name); }
  static bool boundary(const TElement& e) { return e.Foreign ? foreignSpecial(e) : kScopeBoundary.contains(e.Name); }
  static bool known(const std::string& name);
  static bool html(const TElement& e, std::string_view name) { return !e.Foreign && e.Name == name; }

  void pushForeign(const std::string& name, bool math, const std::string& attrs);
  bool tableBelow(size_t select) const;
  void push(const std::string& name, bool foreignElement, bool math = false);
  void forget(const TElement& e);
  void popTo(size_t index);
  void closeTo(size_t index);
  void clearToMarker();

  // The nearest HTML element that test accepts, when it is in the given scope.
  template <typename F> size_t inScopeWhere(F&& test, TScope scope) const
  {
    for (size_t i = fStack.size(); i-- > 0;) {
      const TElement& e = fStack[i];
      if (!e.Foreign && test(e.Name))
        return i;
      const bool bound = boundary(e);
      switch (scope) {
      case TScope::Default:
        if (bound)
          return kNone;
        break;
      case TScope::Button:
        if (bound || html(e, "button"))
          return kNone;
        break;
      case TScope::ListItem:
        if (bound || html(e, "ol") || html(e, "ul"))
          return kNone;
        break;
      case TScope::Table:
        if (html(e, "html") || html(e, "table") || html(e, "template"))
          return kNone;
        break;
      case TScope::Select:
        if (!html(e, "optgroup") && !html(e, "option"))
          return kNone;
        break;
      }
    }
    return kNone;
  }
  size_t inScope(std::string_view name, TScope scope = TScope::Default) const;
  void generateImpliedEnd(std::string_view except);
  void reconstruct();
  size_t lastEntry(std::string_view name) const;
  size_t stackIndex(quint64 id) const;
  void addFormatting(const std::string& name, const std::string& attrs);
  void adoptionAgency(const std::string& subject);
  void anyOtherEndTag(const std::string& name);
  void tablePart(const std::string& name);
  TText htmlStartTag(const std::string& name, const std::string& attrs, bool selfClosing);
  void htmlEndTag(const std::string& name);

  const qint64 fBase;
  const qint64 fLimit;
  qint64 fDeepest;
  quint64 fNextId = 1;
  bool fFramesetOk = true; // a frameset would still replace the body
  bool fFrameset = false;  // a frameset did: the rest is framesets
  std::vector<TElement> fStack;
  std::vector<TEntry> fList;
  std::unordered_set<quint64> fOpen;
  std::unordered_map<std::string, qint64> fCount; // open HTML elements by name
};

} // namespace htmlnesting
