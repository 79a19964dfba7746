// What each start tag, end tag and text does to the nesting scan's tree model.
#include "scripter/web/HtmlTreeModel_p.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace htmlnesting {

// Turns each start tag, end tag and text into pushes and pops on the open-element stack, so the
// deepest nesting can be tracked without building a tree. Start tags pass the frameset, foreign
// content, option list and template rules in that order, and what none of them consumes reaches
// the HTML rules; end tags follow a similar chain. Elements that start a closed-off region also
// put an entry with Id 0 on the formatting list, and closing them clears the list back to it. Once
// a frameset has taken over, that mode lasts for the rest of the input.
TText TTreeModel::startTag(const std::string& name, const std::string& attrs, bool selfClosing, bool fontBreaks)
{
  if (fFrameset) {
    // Past a frameset only framesets nest: frames are void, other tags are ignored.
    if (name == "frameset"sv || name == "noframes"sv)
      push(name, false);
    return name == "noframes"sv ? TText::RawText : TText::Data;
  }
  if (foreign()) {
    // This reference is valid only until the stack changes, so every use of it comes before a push
    // or pop.
    const TElement& top = fStack.back();
    const bool htmlRules = top.HtmlPoint || (textPoint(top) && name != "mglyph"sv && name != "malignmark"sv)
                           || (top.Math && top.Name == "annotation-xml"sv && name == "svg"sv);
    if (!htmlRules) {
      if (!kBreakOut.contains(name) && !(name == "font"sv && fontBreaks)) {
        // The new element inherits MathML or SVG from its parent. A self-closing one is pushed and
        // popped at once, so that its level still counts towards the deepest point.
        pushForeign(name, top.Math, attrs);
        if (selfClosing)
          popTo(fStack.size() - 1);
        return TText::Data;
      }
      // Foreign elements are popped until the current node is HTML or a point where HTML is
      // allowed. The tag then carries on below as an ordinary HTML start tag.
      while (foreign() && !fStack.back().HtmlPoint && !textPoint(fStack.back()))
        popTo(fStack.size() - 1);
    }
  }
  // An option list takes options and scripts; other tags are ignored or end the list.
  if (const size_t select = inScope("select", TScope::Select); select != kNone) {
    if (name == "input"sv || name == "keygen"sv || name == "textarea"sv
        || (kSelectInTableEnds.contains(name) && tableBelow(select))) {
      // The list is closed and the tag is not consumed: it goes on to the HTML rules as if it
      // stood after the select.
      popTo(select);
    } else if (name == "optgroup"sv) {
      // The option goes first because it may sit inside an optgroup. With select, optgroup, option
      // open, a new optgroup pops two and pushes one, so groups stay side by side.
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
    // Only the first tag outside kTemplateHead decides the kind; Fixed keeps later tags from
    // changing it.
    if (!top.Fixed && !kTemplateHead.contains(name)) {
      top.Fixed = true;
      top.Columns = name == "col"sv;
    }
    if (top.Columns) {
      if (name == "template"sv) {
        push(name, false);
        fList.push_back({name, {}, 0});
      } else if (name == "col"sv) {
        // A col is never pushed, so its level is counted by hand: with a base of 0 and 3 open
        // elements the depth reached is 4.
        fDeepest = std::max(fDeepest, fBase + qint64(fStack.size()) + 1);
      }
      return TText::Data;
    }
  }
  return htmlStartTag(name, attrs, selfClosing);
}

void TTreeModel::endTag(const std::string& name)
{
  if (fFrameset) {
    // The name alone is enough here: the stack was emptied when the frameset opened, and only HTML
    // elements have been pushed since.
    if (!fStack.empty() && fStack.back().Name == name)
      popTo(fStack.size() - 1);
    return;
  }
  if (!fStack.empty() && html(fStack.back(), "template") && fStack.back().Columns && name != "template"sv)
    return;
  if (const size_t select = inScope("select", TScope::Select); select != kNone && !foreign()) {
    if (kSelectInTableEnds.contains(name) && tableBelow(select)) {
      // Without a matching element in table scope the end tag is dropped and the list stays open.
      // Otherwise the select goes first, and the tag then closes its own element.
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

void TTreeModel::text(bool blank)
{
  // A single text that is not blank rules out a frameset for good, even inside foreign content.
  fFramesetOk = fFramesetOk && blank;
  if (!foreign() && !fFrameset)
    reconstruct();
}

bool TTreeModel::hiddenInput(const std::string& attrs)
{
  // Dropping blanks and quotes and lowering ASCII letters makes TYPE = "Hidden" read as
  // type=hidden, so one search covers the different spellings.
  std::string plain;
  for (char c : attrs)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != '"' && c != '\'')
      plain += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  return plain.find("type=hidden") != std::string::npos;
}

// Table parts go into the nearest table's structure; outside a table they are ignored.
void TTreeModel::tablePart(const std::string& name)
{
  size_t table = kNone;
  for (size_t i = fStack.size(); i-- > 0;) {
    if (html(fStack[i], "html"))
      break;
    // A template stops the search too, so parts inside it never reach a table around it.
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
  // Looks only above the table found, so a row or body of an outer table is never taken for this
  // one's.
  auto nearest = [&](std::initializer_list<std::string_view> names) {
    for (size_t i = fStack.size(); i-- > table + 1;)
      if (!fStack[i].Foreign && std::find(names.begin(), names.end(), fStack[i].Name) != names.end())
        return i;
    return kNone;
  };
  if (name == "caption"sv || name == "colgroup"sv || name == "tbody"sv || name == "thead"sv || name == "tfoot"sv) {
    // Everything above the table is closed, including an earlier section. This must precede the
    // caption's marker, since closing an old cell or caption clears the list back to a marker.
    closeTo(table + 1);
    push(name, false);
    if (name == "caption"sv)
      fList.push_back({name, {}, 0});
    return;
  }
  if (name == "col"sv) {
    // A second col first closes the colgroup implied by the one before, so columns do not nest.
    closeTo(table + 1);
    push("colgroup", false);
    return;
  }
  const bool cell = name == "td"sv || name == "th"sv;
  // A cell goes into the open row, closing the previous cell. With no row it goes into the open
  // section or an implied tbody, and a tr is implied: a td directly in a table pushes tbody, tr
  // and td, three levels.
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

TText TTreeModel::htmlStartTag(const std::string& name, const std::string& attrs, bool selfClosing)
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
      // Emptying the stack leaves the frameset at index 0. Entries still on the formatting list do
      // no harm, as nothing reopens them in frameset mode.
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
    // The agency can leave the entry behind, for instance when a scope boundary stops it. The
    // element is then taken out of the stack alone, and its entry must go as well, or the next
    // reconstruct would open the link again.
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
    // An address, div or p does not stop the search, so in li, div a new li closes both. Any other
    // special element, such as a nested ul, ends it and keeps the outer item open.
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
    // A select inside an open list only closes that list; no new one is opened.
    if (const size_t at = inScope("select", TScope::Select); at != kNone) {
      popTo(at);
      return TText::Data;
    }
  } else if (name == "table"sv) {
    // A table directly inside a table replaces it; one inside a cell, caption or template nests.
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
  // Counted one level deeper without a push. This has to follow reconstruct, which may have added
  // levels above which the element sits.
  if (kVoid.contains(name) || (selfClosing && (name == "svg"sv || name == "math"sv))) {
    fDeepest = std::max(fDeepest, fBase + qint64(fStack.size()) + 1);
    return TText::Data;
  }
  push(name, false);
  // The entry takes the Id of the top of the stack, so it can only be added after the push.
  if (kFormatting.contains(name))
    addFormatting(name, attrs);
  else if (kMarkers.contains(name))
    fList.push_back({name, {}, 0});
  return textAfter(name);
}

void TTreeModel::htmlEndTag(const std::string& name)
{
  // These elements stay open, so whatever follows their end tags is still counted at its depth
  // inside them.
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
  // Each branch only looks up an index; kNone means that the end tag is ignored. Any open heading
  // will do for a heading's end tag, so an h2 end tag closes an h1.
  if (name == "p"sv)
    at = inScope("p", TScope::Button);
  else if (name == "li"sv)
    at = inScope("li", TScope::ListItem);
  else if (kHeadings.contains(name))
    at = inScopeWhere([](const std::string& n) { return kHeadings.contains(n); }, TScope::Default);
  else if (name == "form"sv) {
    // The form element alone leaves the stack; what was opened inside it stays open.
    if (const size_t form = inScope("form"); form != kNone) {
      // The count and the open set are updated first, while the element still exists; erasing it
      // moves those above down one place.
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
    // On an empty stack this wraps to a huge value, so each use below is guarded by a size check.
    const size_t top = fStack.size() - 1;
    if (!fStack.empty() && html(fStack[top], name))
      at = top;
    else if (name == "optgroup"sv && fStack.size() >= 2 && html(fStack[top], "option")
             && html(fStack[top - 1], "optgroup"))
      at = top - 1;
  } else if (name == "template"sv) {
    // No scope limits this search: a template is closed from any depth, along with everything
    // above it.
    for (size_t i = fStack.size(); i-- > 0 && at == kNone;)
      if (html(fStack[i], "template"))
        at = i;
  } else {
    anyOtherEndTag(name);
    return;
  }
  // closeTo is used instead of popTo because a table may still hold open cells or captions, whose
  // markers have to leave the list with them.
  if (at != kNone)
    closeTo(at);
}

} // namespace htmlnesting
