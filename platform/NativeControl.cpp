// The annotation record shared by both backends: see NativeControl.h.
#include "platform/NativeControl.h"

TNativeControl::~TNativeControl() = default;

void TNativeControl::setAccName(const QString& text, bool notify)
{
  fAcc.Name = text;
  accRecordChanged();
  if (notify)
    raiseAccEvent(TAccEvent::NameChange);
}

void TNativeControl::setAccDescription(const QString& text, bool notify)
{
  fAcc.Description = text;
  accRecordChanged();
  if (notify)
    raiseAccEvent(TAccEvent::DescriptionChange);
}

void TNativeControl::setAccValue(const QString& text)
{
  fAcc.Value = text;
  accRecordChanged();
  raiseAccEvent(TAccEvent::ValueChange);
}

void TNativeControl::setAccRole(int role)
{
  fAcc.Role = role;
  accRecordChanged();
}

void TNativeControl::setAccLiveSetting(TLiveSetting setting)
{
  fAcc.LiveSetting = setting;
  accRecordChanged();
}

void TNativeControl::notifyNameAndLiveRegion()
{
  raiseAccEvent(TAccEvent::NameChange);
  raiseAccEvent(TAccEvent::LiveRegionChange);
}

void TNativeControl::notifyLiveRegion()
{
  raiseAccEvent(TAccEvent::LiveRegionChange);
}

void TNativeControl::notifyFocus()
{
  raiseAccEvent(TAccEvent::Focus);
}
