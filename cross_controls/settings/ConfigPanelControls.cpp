// TConfigPanelBuilder: a parameter's control by its kind, its binding to the parameter, the
// control events and the reading back of the control's state. The panels of a set are in
// ConfigPanels.cpp.
#include "cross_controls/settings/ConfigPanelBuilder.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/leaves/TrackBar.h"
#include "cross_controls/lists/ComboBox.h"
#include "platform/NativeLeafControls.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using T = TConfigParamType;

// The language's text of aKey in the screen of aControl; the key without a screen.
QString translation(const TCustomControl& aControl, const QString& aKey)
{
  const IControlScreen* screen = aControl.Interf();
  return screen ? screen->LangGet(aKey) : aKey;
}

// The row of a parameter: a panel named after it that sizes itself to its label and control,
// with the label first.
TPanel& addRow(TContainer& aParent, const TConfigParam& aParam)
{
  const TVariant none(qint32(-1));
  auto& row = *static_cast<TPanel*>(
      aParent.AddKind(u"TPanel"_s, {TVariant(aParam.Name()), TVariant(false), TVariant(true), none, none, none, none}));
  row.SetAutosize(true);
  row.SetAlignItems(TAlign::FlexStart);
  // The label, captioned with the parameter's translated name.
  auto& label = *static_cast<TLabel*>(row.AddKind(u"TLabel"_s, {TVariant(u"label"_s), TVariant(false)}));
  label.SetfontSize(TConfigPanelBuilder::kFontSize);
  label.SetCaption(translation(row, aParam.Name()));
  return row;
}

bool isNumberKind(T aKind)
{
  return aKind == T::cpInt || aKind == T::cpUint || aKind == T::cpInt64 || aKind == T::cpUInt64;
}

// The parameter bound to the control that sent an event; nullptr once either let the other go.
TConfigParam* boundParam(TObject* aSender)
{
  auto* control = dynamic_cast<TControl*>(aSender);
  TConfigParam* param = control ? control->Param() : nullptr;
  return param && param->getControl() == control ? param : nullptr;
}

// Runs the change of a control event. A refusal of the change flow has no caller to take it
// (the event comes from the desktop or from a control's writer): it goes to the log.
template <class F> void writeParam(TConfigParam& aParam, F&& aChange)
{
  try {
    aChange();
  } catch (const Exception& e) {
    writeLog(u"The settings panel's change of %1 was refused: %2"_s.arg(aParam.Name(), e.message()));
  }
}

// Links the parameter and its control both ways and binds the control's value event; a
// control bound before lets the parameter go.
void bind(TConfigParam& aParam, TControl& aControl, void (*aEvent)(TObject*))
{
  if (auto* previous = dynamic_cast<IConfigParamControl*>(aParam.getControl()))
    previous->paramReleased();
  aParam.setControl(&aControl);
  aControl.SetParam(&aParam);
  aControl.SetParamEvent(TConfigNotifyEvent(aEvent));
}

} // namespace

namespace config_panel_events {

void checkboxClickEvent(TObject* sender)
{
  if (TConfigParam* param = boundParam(sender))
    writeParam(*param, [&] { param->SetValue(TVariant(static_cast<TCheckBox*>(sender)->GetChecked())); });
}

void textEditChangedEvent(TObject* sender)
{
  if (TConfigParam* param = boundParam(sender))
    writeParam(*param, [&] { param->SetValue(param->editTextValue(static_cast<TTextEdit*>(sender)->GetText())); });
}

void TrackBarChangedEvent(TObject* sender)
{
  if (TConfigParam* param = boundParam(sender)) {
    const int position = static_cast<TTrackBar*>(sender)->NativeTrackBar().position();
    writeParam(*param, [&] { param->SetValue(TVariant(position / TConfigPanelBuilder::kTrackBarScale)); });
  }
}

void ComboBoxChangedEvent(TObject* sender)
{
  if (TConfigParam* param = boundParam(sender))
    writeParam(*param, [&] { param->SetEnumChoice(static_cast<TComboBox*>(sender)->GetItemIndex()); });
}

} // namespace config_panel_events

void TConfigPanelBuilder::InstallBuilder()
{
  static TConfigPanelBuilder builder;
  IConfigPanelBuilder::install(&builder);
}

TObject* TConfigPanelBuilder::Visualization(TConfigParam& aParam, TObject* aParent)
{
  assertControlThread();
  using namespace config_panel_events;
  auto* parent = dynamic_cast<TContainer*>(aParent);
  if (!parent)
    return nullptr;
  const TVariant& value = aParam.GetValue();
  const T kind = aParam.ParamType();
  TPanel* row = nullptr; // with its label first; the check box has none
  TControl* control = nullptr;
  void (*event)(TObject*) = nullptr;
  switch (kind) {
  case T::cpBool: {
    auto* box = static_cast<TCheckBox*>(
        parent->AddKind(u"TCheckBox"_s, {TVariant(aParam.Name()), TVariant(varToBoolean(value))}));
    box->SetAlignSelf(TAlign::FlexStart);
    box->SetfontSize(kFontSize);
    control = box;
    event = &checkboxClickEvent;
    break;
  }
  case T::cpInt:
  case T::cpUint:
  case T::cpInt64:
  case T::cpUInt64:
  case T::cpStr:
  case T::cpUStr: {
    row = &addRow(*parent, aParam);
    const TKeyboardType keyboard = isNumberKind(kind) ? TKeyboardType::NumberPad : TKeyboardType::Default;
    control = static_cast<TControl*>(row->AddKind(
        u"TTextEdit"_s,
        {TVariant(u"edit"_s), TVariant(varToStr(value)), TVariant(qint32(keyboard)), TVariant(-1), TVariant(-1)}));
    control->SetSizeLimit(TSizeLimit::MinWidth, kEditMinWidth);
    event = &textEditChangedEvent;
    break;
  }
  case T::cpFloat: {
    row = &addRow(*parent, aParam);
    const auto position = qint32(std::lround(varToDouble(value) * kTrackBarScale));
    control = static_cast<TControl*>(row->AddKind(
        u"TTrackBar"_s, {TVariant(u"trackbar"_s), TVariant(position), TVariant(qint32(0)), TVariant(kTrackBarMax)}));
    control->SetSizeLimit(TSizeLimit::MinWidth, kTrackBarMinWidth);
    event = &TrackBarChangedEvent;
    break;
  }
  case T::cpEnum: {
    row = &addRow(*parent, aParam);
    auto* box = static_cast<TComboBox*>(
        row->AddKind(u"TComboBox"_s, {TVariant(u"combobox"_s), TVariant(), TVariant(qint32(-1))}));
    box->SetfontSize(kFontSize);
    box->AddItems(aParam.Enums());
    // A value outside the names chooses none (the index writer would raise).
    const qint64 index = varToInt64(value);
    box->SetItemIndex(index >= 0 && index < box->Count() ? qint32(index) : -1);
    control = box;
    event = &ComboBoxChangedEvent;
    break;
  }
  default: return nullptr;
  }
  if (row)
    static_cast<TLabel*>(row->Children(0))->SetfocusControl(control);
  bind(aParam, *control, event);
  TControl* sender = row ? static_cast<TControl*>(row) : control; // what OnVisualization gets
  // The handler may free what was made: the control is answered only while it lives.
  const TLiveRef<TControl> made(control);
  if (aParam.OnVisualization) {
    const TConfigNotifyEvent handler = aParam.OnVisualization;
    handler(sender);
  }
  return made.get();
}

void TConfigPanelBuilder::resetVisualization(TConfigParam& aParam)
{
  assertControlThread();
  auto* control = dynamic_cast<TControl*>(aParam.getControl());
  if (!control || control->isGameDataControl())
    return;
  switch (aParam.ParamType()) {
  case T::cpBool:
    if (auto* box = dynamic_cast<TCheckBox*>(control))
      aParam.SetValue(TVariant(box->GetChecked()));
    break;
  case T::cpStr:
  case T::cpUStr:
    if (auto* edit = dynamic_cast<TTextEdit*>(control))
      aParam.SetValue(TVariant(edit->GetText()));
    break;
  case T::cpEnum:
    if (auto* box = dynamic_cast<TComboBox*>(control))
      aParam.SetValue(TVariant(box->GetItemIndex()));
    break;
  default: break;
  }
}
