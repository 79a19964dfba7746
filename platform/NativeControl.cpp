// The annotation record shared by both backends: see NativeControl.h.
#include "platform/NativeControl.h"

// Setters write the annotation record first and then call one backend hook, so the hook already
// finds the new value. The notify methods raise events and leave the record as it is.
TNativeControl::~TNativeControl() = default;

void TNativeControl::setAccName(const QString& text, bool notify)
{
  fAcc.Name = text;
  // With notify true accRecordChanged() is not called, so a backend that caches the record must
  // refresh it in raiseAccEvent() too.
  if (notify)
    raiseAccEvent(TAccEvent::NameChange);
  else
    accRecordChanged();
}

void TNativeControl::setAccDescription(const QString& text, bool notify)
{
  fAcc.Description = text;
  if (notify)
    raiseAccEvent(TAccEvent::DescriptionChange);
  else
    accRecordChanged();
}

void TNativeControl::setAccValue(const QString& text)
{
  fAcc.Value = text;
  // The old value is not compared: writing the same text again raises another event.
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
