// The script bindings of a parameter: see ParamScriptData.h.
#include "appcore/ParamScriptData.h"

#include "config/ConfigParam.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"

namespace {

// Keys that mark the bridges, so that a bridge is installed once per event.
const char kChangedBridge = 0;
const char kChangeQueryBridge = 0;
const char kVisualizationBridge = 0;

// A bridge from a parameter's event to a script slot: the slot's routine when one is bound,
// else the native handler the bridge replaced.
TConfigNotifyEvent bridge(const TNotifyEvent* slot, TConfigNotifyEvent native, const char* key)
{
  return TConfigNotifyEvent(
      [slot, native](TObject* sender) {
        if (slot->Func())
          (*slot)(sender);
        else if (native)
          native(sender);
      },
      key);
}

} // namespace

TParamScriptData::TParamScriptData() = default;
TParamScriptData::~TParamScriptData()
{
  // A list a script freed meanwhile is not freed again.
  if (fEnumList && !TObject::liveObject(quintptr(fEnumList.get()), fEnumListSerial))
    (void)fEnumList.release();
}

TParamScriptData& TParamScriptData::of(TConfigParam& param)
{
  if (auto* data = find(param)) {
    data->installBridges(param);
    return *data;
  }
  auto data = std::make_unique<TParamScriptData>();
  TParamScriptData& made = *data;
  param.scriptData = std::move(data);
  made.installBridges(param);
  return made;
}

TParamScriptData* TParamScriptData::find(const TConfigParam& param)
{
  return static_cast<TParamScriptData*>(param.scriptData.get());
}

bool TParamScriptData::hasChangeQuery(const TConfigParam& param)
{
  const TConfigNotifyEvent& query = param.OnChangeQuery();
  if (!query)
    return false;
  const TParamScriptData* data = find(param);
  if (!data || !TConfigNotifyEvent(nullptr, &kChangeQueryBridge).sameHandler(query))
    return true;
  return data->OnChangeQuery.Func() || data->fChangeQueryOverNative;
}

void TParamScriptData::installBridges(TConfigParam& param)
{
  // A bridge the parameter dropped (ClearChangeEvent, eraseObject) took the script's binding
  // with it; a new one goes over the native handler the parameter has now.
  const auto missing = [](const TConfigNotifyEvent& event, const char* key) {
    return !TConfigNotifyEvent(nullptr, key).sameHandler(event);
  };
  if (missing(param.OnChanged, &kChangedBridge)) {
    OnChanged.Clear();
    param.OnChanged = bridge(&OnChanged, param.OnChanged, &kChangedBridge);
  }
  if (missing(param.OnVisualization, &kVisualizationBridge)) {
    OnVisualization.Clear();
    param.OnVisualization = bridge(&OnVisualization, param.OnVisualization, &kVisualizationBridge);
  }
  // After Done the parameter takes no new change query (a script's binding of it raises).
  if (param.availableChangeQueryEvent() && missing(param.OnChangeQuery(), &kChangeQueryBridge)) {
    OnChangeQuery.Clear();
    fChangeQueryOverNative = bool(param.OnChangeQuery());
    param.SetOnChangeQuery(bridge(&OnChangeQuery, param.OnChangeQuery(), &kChangeQueryBridge));
  }
}

void TParamScriptData::setFormatter(TConfigParam& param, TScriptFunc* func)
{
  FormatValue.Bind(func);
  param.onFormatValue = func;
  // The engine that owns the routine clears the binding when it goes.
  if (func && func->Owner)
    func->Owner->NoteEventBinding(&param, &FormatValue);
}

TStringList* TParamScriptData::enumList(const QStringList& names)
{
  if (fEnumList && !TObject::liveObject(quintptr(fEnumList.get()), fEnumListSerial))
    (void)fEnumList.release(); // a script freed it
  if (!fEnumList) {
    fEnumList = std::make_unique<TStringList>();
    fEnumListSerial = fEnumList->objectSerial();
  }
  fEnumList->Clear();
  for (const QString& name : names)
    fEnumList->Add(name);
  return fEnumList.get();
}
