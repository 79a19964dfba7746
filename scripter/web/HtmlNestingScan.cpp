// The nesting scan (see HtmlNestingScan_p.h): a tokenizer that follows the HTML tokenizer's
// states closely enough to see the tags the parser sees, and a model of the tree builder's
// stack of open elements and list of active formatting elements. Its work per tag is that of
// the model (a few looks at the stack), so the scan takes a fraction of the parse's time.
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
#include "scripter/web/HtmlNestingScan_p.h"

#include <gumbo.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace std::string_view_literals;

namespace {

using TNames = std::unordered_set<std::string_view>;

// ORDER VOID ELEMENTS (beside the serialiser's list): elements never pushed.
const TNames kVoid = {"area",
                      "base",
                      "basefont",
                      "bgsound",
                      "br",
                      "col",
                      "embed",
                      "frame",
                      "hr",
                      "image",
                      "img",
                      "input",
                      "keygen",
                      "link",
                      "meta",
                      "param",
                      "source",
                      "track",
                      "wbr"};
// The special category of HTML elements: an end tag of another name never closes past them.
const TNames kSpecial = {"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
                         "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
                         "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
                         "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
                         "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
                         "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
                         "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
                         "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
                         "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
                         "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
                         "wbr",        "xmp"};
// MathML and SVG elements that are special, and where markup inside them is HTML again.
const TNames kMathSpecial = {"mi", "mo", "mn", "ms", "mtext", "annotation-xml"};
const TNames kMathText = {"mi", "mo", "mn", "ms", "mtext"};
const TNames kSvgSpecial = {"foreignobject", "desc", "title"};
// Start tags the parser reads in a template's content before the content's kind is fixed.
const TNames kTemplateHead = {
    "base", "basefont", "bgsound", "link", "meta", "noframes", "script", "style", "template", "title"};
// Table parts that end an option list inside a table.
const TNames kSelectInTableEnds = {"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"};
// The elements that bound the default scope.
const TNames kScopeBoundary = {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"};
// Start tags that close an open p first.
const TNames kClosesP = {"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
                         "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
                         "main",    "menu",    "nav",      "ol",         "p",      "section", "summary", "ul",
                         "h1",      "h2",      "h3",       "h4",         "h5",     "h6",      "pre",     "listing",
                         "form",    "hr",      "xmp",      "plaintext",  "li",     "dd",      "dt"};
// End tags that close their element when it is in scope.
const TNames kClosedInScope = {"address", "article", "aside",   "blockquote", "button",   "center",     "details",
                               "dialog",  "dir",     "div",     "dl",         "fieldset", "figcaption", "figure",
                               "footer",  "header",  "hgroup",  "listing",    "main",     "menu",       "nav",
                               "ol",      "pre",     "section", "summary",    "ul",       "form",       "dd",
                               "dt",      "applet",  "marquee", "object"};
const TNames kFormatting = {
    "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"};
// Elements that put a marker on the list of formatting elements.
const TNames kMarkers = {"applet", "marquee", "object", "td", "th", "caption", "template"};
const TNames kImpliedEnd = {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};
const TNames kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};
// Start tags that end foreign content (font only with a color, face or size attribute).
const TNames kBreakOut = {"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
                          "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
                          "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
                          "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
                          "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"};
// Start tags after which a frameset no longer replaces the body.
const TNames kFramesetNotOk = {"pre",    "listing", "li",   "dd",       "dt",    "button", "applet", "marquee",
                               "object", "table",   "area", "br",       "embed", "img",    "image",  "keygen",
                               "wbr",    "input",   "hr",   "textarea", "xmp",   "iframe", "select"};
const TNames kTableParts = {"caption", "colgroup", "col", "tbody", "tfoot", "thead", "tr", "td", "th"};

enum class TText { Data, RcData, RawText, ScriptData, PlainText };

TText textAfter(std::string_view name)
{
  if (name == "title"sv || name == "textarea"sv)
    return TText::RcData;
  if (name == "style"sv || name == "xmp"sv || name == "iframe"sv || name == "noembed"sv || name == "noframes"sv)
    return TText::RawText;
  if (name == "script"sv)
    return TText::ScriptData;
  if (name == "plaintext"sv)
    return TText::PlainText;
  return TText::Data;
}

enum class TScope { Default, Button, ListItem, Table, Select };

// The tree builder's stack of open elements and list of active formatting elements, by name.
class TTreeModel {
public:
  TTreeModel(qint64 base, qint64 limit) : fBase(base), fLimit(limit), fDeepest(base) {}
  qint64 deepest() const { return fDeepest; }
  bool past() const { return fDeepest > fLimit; }
  // The current node is SVG or MathML (CDATA sections are read there, raw text is not).
  bool foreign() const { return !fStack.empty() && fStack.back().Foreign; }

  TText startTag(const std::string& name, const std::string& attrs, bool selfClosing, bool fontBreaks)
  {
    if (fFrameset) {
      // Past a frameset only framesets nest: frames are void, other tags are ignored.
      if (name == "frameset"sv || name == "noframes"sv)
        push(name, false);
      return name == "noframes"sv ? TText::RawText : TText::Data;
    }
    if (foreign()) {
      const TElement& top = fStack.back();
      const bool htmlRules = top.HtmlPoint || (textPoint(top) && name != "mglyph"sv && name != "malignmark"sv)
                             || (top.Math && top.Name == "annotation-xml"sv && name == "svg"sv);
      if (!htmlRules) {
        if (!kBreakOut.contains(name) && !(name == "font"sv && fontBreaks)) {
          pushForeign(name, top.Math, attrs);
          if (selfClosing)
            popTo(fStack.size() - 1);
          return TText::Data;
        }
        while (foreign() && !fStack.back().HtmlPoint && !textPoint(fStack.back()))
          popTo(fStack.size() - 1);
      }
    }
    // An option list takes options and scripts; other tags are ignored or end the list.
    if (const size_t select = inScope("select", TScope::Select); select != kNone) {
      if (name == "input"sv || name == "keygen"sv || name == "textarea"sv
          || (kSelectInTableEnds.contains(name) && tableBelow(select))) {
        popTo(select);
      } else if (name == "optgroup"sv) {
        if (html(fStack.back(), "option"))
          popTo(fStack.size() - 1);
        if (html(fStack.back(), "optgroup"))
          popTo(fStack.size() - 1);
        push(name, false);
        return TText::Data;
      } else if (name != "option"sv && name != "select"sv && name != "script"sv && name != "template"sv) {
        return TText::Data;
      }
    }
    // A template's content is of the kind its first tag sets; one of columns takes columns.
    if (!fStack.empty() && html(fStack.back(), "template")) {
      TElement& top = fStack.back();
      if (!top.Fixed && !kTemplateHead.contains(name)) {
        top.Fixed = true;
        top.Columns = name == "col"sv;
      }
      if (top.Columns) {
        if (name == "template"sv) {
          push(name, false);
          fList.push_back({name, {}, 0});
        } else if (name == "col"sv) {
          fDeepest = std::max(fDeepest, fBase + qint64(fStack.size()) + 1);
        }
        return TText::Data;
      }
    }
    return htmlStartTag(name, attrs, selfClosing);
  }

  void endTag(const std::string& name)
  {
    if (fFrameset) {
      if (!fStack.empty() && fStack.back().Name == name)
        popTo(fStack.size() - 1);
      return;
    }
    if (!fStack.empty() && html(fStack.back(), "template") && fStack.back().Columns && name != "template"sv)
      return;
    if (const size_t select = inScope("select", TScope::Select); select != kNone && !foreign()) {
      if (kSelectInTableEnds.contains(name) && tableBelow(select)) {
        if (inScope(name, TScope::Table) != kNone) {
          popTo(select);
          htmlEndTag(name);
        }
        return;
      }
      if (name != "option"sv && name != "optgroup"sv && name != "select"sv && name != "template"sv)
        return;
    }
    // Foreign content: the nearest element of that name up to the first HTML element.
    for (size_t i = fStack.size(); i-- > 0 && fStack[i].Foreign;)
      if (fStack[i].Name == name) {
        popTo(i);
        return;
      }
    htmlEndTag(name);
  }

  void text(bool blank)
  {
    fFramesetOk = fFramesetOk && blank;
    if (!foreign() && !fFrameset)
      reconstruct();
  }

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

  static bool hiddenInput(const std::string& attrs)
  {
    std::string plain;
    for (char c : attrs)
      if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != '"' && c != '\'')
        plain += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return plain.find("type=hidden") != std::string::npos;
  }
  static bool foreignSpecial(const TElement& e)
  {
    return e.Foreign && (e.Math ? kMathSpecial.contains(e.Name) : kSvgSpecial.contains(e.Name));
  }
  static bool textPoint(const TElement& e) { return e.Foreign && e.Math && kMathText.contains(e.Name); }
  static bool special(const TElement& e) { return e.Foreign ? foreignSpecial(e) : kSpecial.contains(e.Name); }
  static bool boundary(const TElement& e) { return e.Foreign ? foreignSpecial(e) : kScopeBoundary.contains(e.Name); }
  // Whether the parser knows the tag: it takes every unknown tag for one and the same.
  static bool known(const std::string& name)
  {
    return gumbo_tagn_enum(name.data(), unsigned(name.size())) != GUMBO_TAG_UNKNOWN;
  }
  static bool html(const TElement& e, std::string_view name) { return !e.Foreign && e.Name == name; }

  // An element of foreign content, MathML or SVG.
  void pushForeign(const std::string& name, bool math, const std::string& attrs)
  {
    push(name, true, math);
    TElement& e = fStack.back();
    if (math && name == "annotation-xml"sv) {
      std::string lowered = attrs;
      std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
      });
      e.HtmlPoint =
          lowered.find("text/html") != std::string::npos || lowered.find("application/xhtml+xml") != std::string::npos;
    } else {
      e.HtmlPoint = !math && kSvgSpecial.contains(name);
    }
  }

  // A table below the option list at select (the list is inside a table's cell or caption).
  bool tableBelow(size_t select) const
  {
    for (size_t i = select; i-- > 0;) {
      if (html(fStack[i], "template") || html(fStack[i], "html"))
        return false;
      if (html(fStack[i], "table"))
        return true;
    }
    return false;
  }

  void push(const std::string& name, bool foreignElement, bool math = false)
  {
    const quint64 id = fNextId++;
    fStack.push_back({name, id, foreignElement, math});
    fOpen.insert(id);
    if (!foreignElement)
      ++fCount[name];

    fDeepest = std::max(fDeepest, fBase + qint64(fStack.size()));
  }

  // An element leaves the stack.
  void forget(const TElement& e)
  {
    fOpen.erase(e.Id);
    if (!e.Foreign)
      --fCount[e.Name];
  }

  // Pops the element at index and everything above it.
  void popTo(size_t index)
  {
    while (fStack.size() > index) {
      const TElement e = std::move(fStack.back());
      fStack.pop_back();
      forget(e);
    }
  }

  // Closes the element at index (popping it and everything above it); closing an element that
  // put a marker on the list, or a cell or caption above the element closed, clears the list
  // of formatting elements back to the last marker.
  void closeTo(size_t index)
  {
    if (index >= fStack.size())
      return;
    bool marker = !fStack[index].Foreign && kMarkers.contains(fStack[index].Name);
    for (size_t i = index + 1; i < fStack.size(); ++i)
      marker = marker || html(fStack[i], "td") || html(fStack[i], "th") || html(fStack[i], "caption");
    popTo(index);
    if (marker)
      clearToMarker();
  }

  void clearToMarker()
  {
    while (!fList.empty()) {
      const bool marker = fList.back().Id == 0;
      fList.pop_back();
      if (marker)
        return;
    }
  }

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
  size_t inScope(std::string_view name, TScope scope = TScope::Default) const
  {
    if (const auto count = fCount.find(std::string(name)); count == fCount.end() || count->second == 0)
      return kNone;
    return inScopeWhere([name](const std::string& n) { return n == name; }, scope);
  }

  void generateImpliedEnd(std::string_view except)
  {
    while (!fStack.empty() && !fStack.back().Foreign && fStack.back().Name != except
           && kImpliedEnd.contains(fStack.back().Name))
      popTo(fStack.size() - 1);
  }

  // Reopens the formatting elements closed since the last marker.
  void reconstruct()
  {
    if (fList.empty() || fList.back().Id == 0 || fOpen.contains(fList.back().Id))
      return;
    size_t from = fList.size() - 1;
    while (from > 0 && fList[from - 1].Id != 0 && !fOpen.contains(fList[from - 1].Id))
      --from;
    for (size_t i = from; i < fList.size() && !past(); ++i) {
      push(fList[i].Name, false);
      fList[i].Id = fStack.back().Id;
    }
  }

  size_t lastEntry(std::string_view name) const
  {
    for (size_t i = fList.size(); i-- > 0 && fList[i].Id != 0;)
      if (fList[i].Name == name)
        return i;
    return kNone;
  }

  size_t stackIndex(quint64 id) const
  {
    for (size_t i = fStack.size(); i-- > 0;)
      if (fStack[i].Id == id)
        return i;
    return kNone;
  }

  void addFormatting(const std::string& name, const std::string& attrs)
  {
    // Three of a kind since the last marker: the earliest goes.
    size_t same = 0, earliest = kNone;
    for (size_t i = fList.size(); i-- > 0 && fList[i].Id != 0;)
      if (fList[i].Name == name && fList[i].Attrs == attrs) {
        ++same;
        earliest = i;
      }
    if (same >= 3)
      fList.erase(fList.begin() + qsizetype(earliest));
    fList.push_back({name, attrs, fStack.back().Id});
  }

  // The adoption agency, as far as it changes the stack's depth.
  void adoptionAgency(const std::string& subject)
  {
    if (!fStack.empty() && html(fStack.back(), subject)) {
      const quint64 top = fStack.back().Id;
      if (std::none_of(fList.begin(), fList.end(), [top](const TEntry& e) { return e.Id == top; })) {
        popTo(fStack.size() - 1);
        return;
      }
    }
    for (int round = 0; round < 8; ++round) {
      const size_t entry = lastEntry(subject);
      if (entry == kNone) {
        anyOtherEndTag(subject);
        return;
      }
      const size_t at = stackIndex(fList[entry].Id);
      if (at == kNone) {
        fList.erase(fList.begin() + qsizetype(entry));
        return;
      }
      const quint64 id = fList[entry].Id;
      // Out of scope (a boundary between it and the current node): the end tag is ignored.
      for (size_t i = fStack.size(); i-- > at + 1;)
        if (boundary(fStack[i]))
          return;
      size_t furthest = kNone;
      for (size_t i = at + 1; i < fStack.size(); ++i)
        if (special(fStack[i])) {
          furthest = i;
          break;
        }
      if (furthest == kNone) {
        popTo(at);
        const auto left = std::find_if(fList.begin(), fList.end(), [id](const TEntry& e) { return e.Id == id; });
        if (left != fList.end())
          fList.erase(left);
        return;
      }
      fOpen.erase(id);
      fStack.erase(fStack.begin() + qsizetype(at));
      const quint64 clone = fNextId++;
      fStack.insert(fStack.begin() + qsizetype(furthest), {subject, clone, false});
      fOpen.insert(clone);
      fList[entry].Id = clone;
    }
  }

  void anyOtherEndTag(const std::string& name)
  {
    const bool knownName = known(name);
    for (size_t i = fStack.size(); i-- > 0;) {
      const TElement& e = fStack[i];
      if (!e.Foreign && (knownName ? e.Name == name : !known(e.Name))) {
        popTo(i);
        return;
      }
      if (special(fStack[i]))
        return;
    }
  }

  // Table parts go into the nearest table's structure; outside a table they are ignored.
  void tablePart(const std::string& name)
  {
    size_t table = kNone;
    for (size_t i = fStack.size(); i-- > 0;) {
      if (html(fStack[i], "html"))
        break;
      if (html(fStack[i], "table") || html(fStack[i], "template")) {
        table = i;
        break;
      }
    }
    if (table == kNone)
      return;
    if (html(fStack[table], "template")) {
      push(name, false);
      return;
    }
    auto nearest = [&](std::initializer_list<std::string_view> names) {
      for (size_t i = fStack.size(); i-- > table + 1;)
        if (!fStack[i].Foreign && std::find(names.begin(), names.end(), fStack[i].Name) != names.end())
          return i;
      return kNone;
    };
    if (name == "caption"sv || name == "colgroup"sv || name == "tbody"sv || name == "thead"sv || name == "tfoot"sv) {
      closeTo(table + 1);
      push(name, false);
      if (name == "caption"sv)
        fList.push_back({name, {}, 0});
      return;
    }
    if (name == "col"sv) {
      closeTo(table + 1);
      push("colgroup", false);
      return;
    }
    const bool cell = name == "td"sv || name == "th"sv;
    const size_t row = cell ? nearest({"tr"}) : kNone;
    if (row != kNone) {
      closeTo(row + 1);
    } else {
      const size_t body = nearest({"tbody", "thead", "tfoot"});
      if (body != kNone) {
        closeTo(body + 1);
      } else {
        closeTo(table + 1);
        push("tbody", false);
      }
      if (cell)
        push("tr", false);
    }
    push(name, false);
    if (cell)
      fList.push_back({name, {}, 0});
  }

  TText htmlStartTag(const std::string& name, const std::string& attrs, bool selfClosing)
  {
    // 1. Tags that open nothing here.
    if (name == "html"sv || name == "head"sv || name == "body"sv) {
      fFramesetOk = fFramesetOk && name != "body"sv;
      return TText::Data;
    }
    if (name == "frameset"sv) {
      // A frameset replaces the body while nothing of substance came before it (in a
      // template's content it is ignored).
      if (fFramesetOk
          && std::none_of(fStack.begin(), fStack.end(), [](const TElement& e) { return html(e, "template"); })) {
        popTo(0);
        push(name, false);
        fFrameset = true;
      }
      return TText::Data;
    }
    if (kFramesetNotOk.contains(name) && !(name == "input"sv && hiddenInput(attrs)))
      fFramesetOk = false;

    if (kTableParts.contains(name)) {
      tablePart(name);
      return TText::Data;
    }
    // 2. What the start tag closes first.
    if (name == "a"sv && lastEntry("a") != kNone) {
      adoptionAgency(name);
      const size_t left = lastEntry("a");
      if (left != kNone) {
        const size_t at = stackIndex(fList[left].Id);
        if (at != kNone) {
          forget(fStack[at]);
          fStack.erase(fStack.begin() + qsizetype(at));
        }
        fList.erase(fList.begin() + qsizetype(left));
      }
    } else if (name == "nobr"sv && inScope("nobr") != kNone) {
      adoptionAgency(name);
    } else if (name == "button"sv) {
      if (const size_t at = inScope("button"); at != kNone)
        popTo(at);
    } else if (name == "li"sv || name == "dd"sv || name == "dt"sv) {
      for (size_t i = fStack.size(); i-- > 0;) {
        const TElement& e = fStack[i];
        const bool same = name == "li"sv ? html(e, "li") : (html(e, "dd") || html(e, "dt"));
        if (same) {
          popTo(i);
          break;
        }
        if (special(e) && !html(e, "address") && !html(e, "div") && !html(e, "p"))
          break;
      }
    } else if (name == "option"sv || name == "optgroup"sv) {
      if (!fStack.empty() && html(fStack.back(), "option"))
        popTo(fStack.size() - 1);
    } else if (name == "rb"sv || name == "rtc"sv || name == "rp"sv || name == "rt"sv) {
      if (inScope("ruby") != kNone)
        generateImpliedEnd(name == "rp"sv || name == "rt"sv ? "rtc"sv : ""sv);
    } else if (name == "select"sv) {
      if (const size_t at = inScope("select", TScope::Select); at != kNone) {
        popTo(at);
        return TText::Data;
      }
    } else if (name == "table"sv) {
      for (size_t i = fStack.size(); i-- > 0;) {
        const TElement& e = fStack[i];
        if (html(e, "td") || html(e, "th") || html(e, "caption") || html(e, "template") || html(e, "html"))
          break;
        if (html(e, "table")) {
          popTo(i);
          break;
        }
      }
    }
    if (kClosesP.contains(name))
      if (const size_t p = inScope("p", TScope::Button); p != kNone)
        popTo(p);
    if (kHeadings.contains(name) && !fStack.empty() && !fStack.back().Foreign && kHeadings.contains(fStack.back().Name))
      popTo(fStack.size() - 1);
    // 3. The formatting elements closed meanwhile are reopened, and the element opens.
    reconstruct();
    if ((name == "svg"sv || name == "math"sv) && !selfClosing) {
      pushForeign(name, name == "math"sv, attrs);
      return TText::Data;
    }
    if (kVoid.contains(name) || (selfClosing && (name == "svg"sv || name == "math"sv))) {
      fDeepest = std::max(fDeepest, fBase + qint64(fStack.size()) + 1);
      return TText::Data;
    }
    push(name, false);
    if (kFormatting.contains(name))
      addFormatting(name, attrs);
    else if (kMarkers.contains(name))
      fList.push_back({name, {}, 0});
    return textAfter(name);
  }

  void htmlEndTag(const std::string& name)
  {
    if (name == "html"sv || name == "body"sv || name == "head"sv)
      return;
    if (name == "br"sv) {
      reconstruct();
      return;
    }
    if (kFormatting.contains(name)) {
      adoptionAgency(name);
      return;
    }
    size_t at = kNone;
    if (name == "p"sv)
      at = inScope("p", TScope::Button);
    else if (name == "li"sv)
      at = inScope("li", TScope::ListItem);
    else if (kHeadings.contains(name))
      at = inScopeWhere([](const std::string& n) { return kHeadings.contains(n); }, TScope::Default);
    else if (name == "form"sv) {
      // The form element alone leaves the stack; what was opened inside it stays open.
      if (const size_t form = inScope("form"); form != kNone) {
        forget(fStack[form]);
        fStack.erase(fStack.begin() + qsizetype(form));
      }
      return;
    } else if (kClosedInScope.contains(name))
      at = inScope(name);
    else if (name == "colgroup"sv)
      at = !fStack.empty() && html(fStack.back(), "colgroup") ? fStack.size() - 1 : kNone;
    else if (name == "table"sv || kTableParts.contains(name))
      at = inScope(name, TScope::Table);
    else if (name == "select"sv)
      at = inScope("select", TScope::Select);
    else if (name == "option"sv || name == "optgroup"sv) {
      const size_t top = fStack.size() - 1;
      if (!fStack.empty() && html(fStack[top], name))
        at = top;
      else if (name == "optgroup"sv && fStack.size() >= 2 && html(fStack[top], "option")
               && html(fStack[top - 1], "optgroup"))
        at = top - 1;
    } else if (name == "template"sv) {
      for (size_t i = fStack.size(); i-- > 0 && at == kNone;)
        if (html(fStack[i], "template"))
          at = i;
    } else {
      anyOtherEndTag(name);
      return;
    }
    if (at != kNone)
      closeTo(at);
  }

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

bool isBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAlpha(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The tokenizer: the tags of the text in the order the parser reads them.
class TTagScanner {
public:
  TTagScanner(const QByteArray& bytes, qint64 limit) : fText(bytes.constData(), size_t(bytes.size())), fModel(2, limit)
  {}

  qint64 run()
  {
    while (fPos < fText.size() && !fModel.past()) {
      switch (fMode) {
      case TText::Data: data(); break;
      case TText::RcData:
      case TText::RawText: rawText(); break;
      case TText::ScriptData: scriptData(); break;
      case TText::PlainText: fPos = fText.size(); break;
      }
    }
    return fModel.deepest();
  }

private:
  char at(size_t i) const { return i < fText.size() ? fText[i] : '\0'; }
  bool startsWith(size_t i, std::string_view what, bool anyCase = false) const
  {
    if (fText.size() - std::min(i, fText.size()) < what.size())
      return false;
    for (size_t k = 0; k < what.size(); ++k)
      if ((anyCase ? lower(fText[i + k]) : fText[i + k]) != what[k])
        return false;
    return true;
  }
  // Past the next '>' from i (the end of a comment-like token), or the end of the text.
  size_t pastGreater(size_t i) const
  {
    const size_t end = fText.find('>', i);
    return end == std::string_view::npos ? fText.size() : end + 1;
  }

  void data()
  {
    const size_t lt = fText.find('<', fPos);
    if (lt != fPos) {
      const std::string_view run = fText.substr(fPos, lt == std::string_view::npos ? lt : lt - fPos);
      fModel.text(std::all_of(run.begin(), run.end(), isBlank));
    }
    if (lt == std::string_view::npos) {
      fPos = fText.size();
      return;
    }
    fPos = lt;
    const char next = at(lt + 1);
    if (next == '!') {
      markupDeclaration();
    } else if (next == '/') {
      const char first = at(lt + 2);
      if (isAlpha(first))
        tag(lt + 2, true);
      else if (first == '>')
        fPos = lt + 3;
      else if (lt + 2 >= fText.size())
        fPos = fText.size();
      else
        fPos = pastGreater(lt + 2);
    } else if (isAlpha(next)) {
      tag(lt + 1, false);
    } else if (next == '?') {
      fPos = pastGreater(lt + 1);
    } else {
      fModel.text(false);
      fPos = lt + 1;
    }
  }

  // "<!": a comment (which "<!-->" and "<!--->" end at once, and "-->" or "--!>" end
  // otherwise), a doctype, a CDATA section in foreign content, or a bogus comment.
  void markupDeclaration()
  {
    const size_t lt = fPos;
    if (startsWith(lt, "<!--")) {
      const size_t body = lt + 4;
      if (at(body) == '>') {
        fPos = body + 1;
      } else if (at(body) == '-' && at(body + 1) == '>') {
        fPos = body + 2;
      } else {
        fPos = fText.size();
        for (size_t dashes = fText.find("--", body); dashes != std::string_view::npos;
             dashes = fText.find("--", dashes + 1)) {
          if (at(dashes + 2) == '>' || (at(dashes + 2) == '!' && at(dashes + 3) == '>')) {
            fPos = dashes + (at(dashes + 2) == '>' ? 3 : 4);
            break;
          }
        }
      }
    } else if (startsWith(lt, "<![CDATA[") && fModel.foreign()) {
      const size_t end = fText.find("]]>", lt + 9);
      fPos = end == std::string_view::npos ? fText.size() : end + 3;
    } else {
      fPos = pastGreater(lt + 2); // a doctype ends at its first '>' too
    }
  }

  // A start or end tag whose name begins at i; a tag cut off by the end of the text is none.
  void tag(size_t i, bool end)
  {
    std::string name;
    while (i < fText.size() && !isBlank(fText[i]) && fText[i] != '/' && fText[i] != '>')
      name += lower(fText[i++]);
    const size_t attrsFrom = i;
    bool selfClosing = false, fontBreaks = false;
    for (;;) {
      while (i < fText.size() && (isBlank(fText[i]) || (fText[i] == '/' && at(i + 1) != '>')))
        ++i;
      if (i >= fText.size()) {
        fPos = fText.size();
        return;
      }
      if (fText[i] == '/') {
        selfClosing = true;
        ++i;
        break;
      }
      if (fText[i] == '>')
        break;
      // An attribute: its name (a first '=' belongs to it), then perhaps a value.
      std::string attr(1, lower(fText[i++]));
      while (i < fText.size() && !isBlank(fText[i]) && fText[i] != '/' && fText[i] != '>' && fText[i] != '=')
        attr += lower(fText[i++]);
      fontBreaks = fontBreaks || attr == "color"sv || attr == "face"sv || attr == "size"sv;
      size_t k = i;
      while (k < fText.size() && isBlank(fText[k]))
        ++k;
      if (at(k) != '=')
        continue;
      i = k + 1;
      while (i < fText.size() && isBlank(fText[i]))
        ++i;
      const char quote = at(i);
      if (quote == '"' || quote == '\'') {
        const size_t close = fText.find(quote, i + 1);
        if (close == std::string_view::npos) {
          fPos = fText.size();
          return;
        }
        i = close + 1;
      } else {
        while (i < fText.size() && !isBlank(fText[i]) && fText[i] != '>')
          ++i;
      }
    }
    fPos = i + 1;
    if (end) {
      fModel.endTag(name);
      fMode = TText::Data;
    } else {
      fMode = fModel.startTag(name, std::string(fText.substr(attrsFrom, i - attrsFrom)), selfClosing, fontBreaks);
      fRawName = name;
    }
  }

  // "</name" followed by a blank, '/' or '>' at i: the end tag of the raw text element.
  bool appropriateEnd(size_t i) const
  {
    if (!startsWith(i, "</") || !startsWith(i + 2, fRawName, true))
      return false;
    const char after = at(i + 2 + fRawName.size());
    return isBlank(after) || after == '/' || after == '>';
  }

  void rawText()
  {
    for (size_t lt = fText.find("</", fPos); lt != std::string_view::npos; lt = fText.find("</", lt + 1))
      if (appropriateEnd(lt)) {
        tag(lt + 2, true);
        return;
      }
    fPos = fText.size();
  }

  // Script data with its escaped ("<!--") and double escaped ("<!--<script>") states, where
  // "</script>" ends the script, ends the double escape, or is text.
  void scriptData()
  {
    enum { Plain, Escaped, EscapedDash, EscapedDashDash, Double, DoubleDash, DoubleDashDash } state = Plain;
    for (size_t i = fPos; i < fText.size(); ++i) {
      const char c = fText[i];
      const bool doubled = state == Double || state == DoubleDash || state == DoubleDashDash;
      if (c == '<') {
        if (!doubled && appropriateEnd(i)) {
          tag(i + 2, true);
          return;
        }
        if (state == Plain) {
          if (startsWith(i, "<!--")) {
            state = EscapedDashDash;
            i += 3;
          }
          continue;
        }
        const bool opens = !doubled && startsWith(i + 1, "script", true);
        const bool closes = doubled && startsWith(i + 1, "/script", true);
        const size_t after = i + 1 + (opens ? 6 : 7);
        if ((opens || closes) && (isBlank(at(after)) || at(after) == '/' || at(after) == '>')) {
          state = opens ? Double : Escaped;
          i = after;
        } else {
          state = doubled ? Double : Escaped;
        }
        continue;
      }
      switch (state) {
      case Plain: break;
      case Escaped:
      case Double: state = c == '-' ? (state == Escaped ? EscapedDash : DoubleDash) : state; break;
      case EscapedDash:
      case DoubleDash:
        if (c == '-')
          state = state == EscapedDash ? EscapedDashDash : DoubleDashDash;
        else
          state = state == EscapedDash ? Escaped : Double;
        break;
      case EscapedDashDash:
      case DoubleDashDash:
        if (c == '>')
          state = Plain;
        else if (c != '-')
          state = state == EscapedDashDash ? Escaped : Double;
        break;
      }
    }
    fPos = fText.size();
  }

  std::string_view fText;
  size_t fPos = 0;
  TText fMode = TText::Data;
  std::string fRawName; // the element whose raw text is being read
  TTreeModel fModel;
};

} // namespace

qint64 htmlNestingScan(const QByteArray& bytes, qint64 limit)
{
  return TTagScanner(bytes, limit).run();
}
