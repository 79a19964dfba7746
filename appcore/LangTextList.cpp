// The language lists as script string lists, and each engine's shared views of them.
#include "appcore/LangTextList.h"

#include "lang/CustomLang.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"
#include "scripter/ScriptParser.h"

#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One engine's view of one list: every part is checked for life before the view is reused.
struct TViewEntry {
  // The engine and the language are kept as serial numbers and are only compared, so an entry may
  // outlive both without holding a dangling pointer to either.
  quint64 Engine;
  quint64 Lang;
  TLangTextList::TKind Kind;
  TLangTextList* View;
  quint64 ViewSerial;
};

// Held for the whole of viewFor, search and creation together, so that two threads asking for the
// same view cannot each make one.
std::mutex gViewsLock;
std::vector<TViewEntry> gViews;

bool alive(const TObject* object, quint64 serial)
{
  // The pointer may already dangle: it is passed on as a plain number with its serial and is not
  // dereferenced here.
  return TObject::liveObject(quintptr(object), serial) != nullptr;
}

} // namespace

TLangTextList::TLangTextList(TCustomLang* aLang, TKind aKind)
    : fLang(aLang), fLangSerial(aLang->objectSerial()), fKind(aKind)
{}

TLangTextList* TLangTextList::viewFor(THtScriptParser* aEngine, TCustomLang* aLang, TKind aKind)
{
  const std::lock_guard<std::mutex> lock(gViewsLock);
  // Views whose engine freed them are dropped on the way.
  std::erase_if(gViews, [](const TViewEntry& entry) { return !alive(entry.View, entry.ViewSerial); });
  for (const TViewEntry& entry : gViews) {
    if (entry.Engine == aEngine->objectSerial() && entry.Lang == aLang->objectSerial() && entry.Kind == aKind)
      return entry.View;
  }
  auto* view = new TLangTextList(aLang, aKind);
  aEngine->CreateObject(view);
  // The view's own serial is stored with it because the engine may free the view at any time; the
  // sweep above compares it on the next call.
  gViews.push_back({aEngine->objectSerial(), aLang->objectSerial(), aKind, view, view->objectSerial()});
  return view;
}

TCustomLang* TLangTextList::lang() const
{
  return alive(fLang, fLangSerial) ? fLang : nullptr;
}

TNameValueList* TLangTextList::overlay() const
{
  TCustomLang* language = lang();
  return language && fKind == TKind::overlay ? language->overload() : nullptr;
}

TNameValueList& TLangTextList::writableOverlay() const
{
  // The kind is tested first, since overlay() is also null for the list of languages and would
  // give the wrong error.
  if (fKind == TKind::languages)
    throw EListError(u"The list of languages cannot be changed"_s);
  TNameValueList* list = overlay();
  if (!list)
    throw EListError(u"The development overlay is closed"_s);
  return *list;
}

qint32 TLangTextList::Count() const
{
  if (fKind == TKind::overlay) {
    const TNameValueList* list = overlay();
    return list ? qint32(list->size()) : 0;
  }
  const TCustomLang* language = lang();
  return language ? language->GetCount() : 0;
}

QString TLangTextList::Get(qint32 index) const
{
  // This check must come before the dereferences below: overlay() and lang() can be null, and
  // Count() is 0 then, so no index is in range.
  checkIndex(index);
  if (fKind == TKind::overlay)
    return overlay()->nameAt(index) + u'=' + overlay()->valueAt(index);
  return lang()->Items()[index];
}

void TLangTextList::Insert(qint32, const QString& s)
{
  TNameValueList& list = writableOverlay();
  const qsizetype separator = s.indexOf(u'=');
  // The split is at the first "=", so "a=b=c" sets "a" to "b=c". A line without "=" is taken as a
  // name with an empty value, which removes that name.
  list.setValue(separator < 0 ? s : s.left(separator), separator < 0 ? QString() : s.mid(separator + 1));
}

void TLangTextList::Delete(qint32 index)
{
  TNameValueList& list = writableOverlay();
  checkIndex(index);
  list.setValue(list.nameAt(index), QString());
}

void TLangTextList::Clear()
{
  TNameValueList& list = writableOverlay();
  while (!list.isEmpty())
    list.setValue(list.nameAt(0), QString());
}

const TClassInfo& TLangTextList::ScriptClassInfo()
{
  // A shared view: the engine that made it frees it.
  static const TFiledClass filed(
      TClassBuilder<TLangTextList>(u"TLangTextList"_s, u"appcore"_s, &TStrings::ScriptClassInfo())
          .NotFreeable()
          .Build());
  return filed.Info;
}
