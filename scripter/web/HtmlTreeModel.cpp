// The nesting scan's tree model at work on its stack and list: pushing and popping elements,
// the scopes, reopening formatting elements and the adoption agency.
#include "scripter/web/HtmlTreeModel_p.h"

#include "scripter/web/GumboLibrary.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace htmlnesting {

// Whether the parser knows the tag: it takes every unknown tag for one and the same.
bool TTreeModel::known(const std::string& name)
{
  return gumbo_tagn_enum(name.data(), unsigned(name.size())) != GUMBO_TAG_UNKNOWN;
}

// An element of foreign content, MathML or SVG.
void TTreeModel::pushForeign(const std::string& name, bool math, const std::string& attrs)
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
bool TTreeModel::tableBelow(size_t select) const
{
  for (size_t i = select; i-- > 0;) {
    if (html(fStack[i], "template") || html(fStack[i], "html"))
      return false;
    if (html(fStack[i], "table"))
      return true;
  }
  return false;
}

void TTreeModel::push(const std::string& name, bool foreignElement, bool math)
{
  const quint64 id = fNextId++;
  fStack.push_back({name, id, foreignElement, math});
  fOpen.insert(id);
  if (!foreignElement)
    ++fCount[name];

  fDeepest = std::max(fDeepest, fBase + qint64(fStack.size()));
}

// An element leaves the stack.
void TTreeModel::forget(const TElement& e)
{
  fOpen.erase(e.Id);
  if (!e.Foreign)
    --fCount[e.Name];
}

// Pops the element at index and everything above it.
void TTreeModel::popTo(size_t index)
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
void TTreeModel::closeTo(size_t index)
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

void TTreeModel::clearToMarker()
{
  while (!fList.empty()) {
    const bool marker = fList.back().Id == 0;
    fList.pop_back();
    if (marker)
      return;
  }
}

size_t TTreeModel::inScope(std::string_view name, TScope scope) const
{
  if (const auto count = fCount.find(std::string(name)); count == fCount.end() || count->second == 0)
    return kNone;
  return inScopeWhere([name](const std::string& n) { return n == name; }, scope);
}

void TTreeModel::generateImpliedEnd(std::string_view except)
{
  while (!fStack.empty() && !fStack.back().Foreign && fStack.back().Name != except
         && kImpliedEnd.contains(fStack.back().Name))
    popTo(fStack.size() - 1);
}

// Reopens the formatting elements closed since the last marker.
void TTreeModel::reconstruct()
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

size_t TTreeModel::lastEntry(std::string_view name) const
{
  for (size_t i = fList.size(); i-- > 0 && fList[i].Id != 0;)
    if (fList[i].Name == name)
      return i;
  return kNone;
}

size_t TTreeModel::stackIndex(quint64 id) const
{
  for (size_t i = fStack.size(); i-- > 0;)
    if (fStack[i].Id == id)
      return i;
  return kNone;
}

void TTreeModel::addFormatting(const std::string& name, const std::string& attrs)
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
void TTreeModel::adoptionAgency(const std::string& subject)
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

void TTreeModel::anyOtherEndTag(const std::string& name)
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

} // namespace htmlnesting
