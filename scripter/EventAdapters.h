// The adapters that run the routine bound to an event slot (ScriptEventSlot.h) when the
// object fires the event: a close query, a mouse press, a mouse move and a mouse wheel, beside
// the notification of ScriptEventSlot.h.
#pragma once

#include "scripter/ScriptEventSlot.h"

#include <QString>

// The mouse button of a mouse event, by ordinal.
enum class TMouseButton : quint8 { mbLeft, mbRight, mbMiddle };

// The bits of a shift state, from bit 0. ORDER MATTERS: scripts test these bits.
enum TShiftStateBit : quint16 {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
  ssTouch = 1 << 7,
  ssPen = 1 << 8,
  ssCommand = 1 << 9,
  ssHorizontal = 1 << 10,
};

class TCloseQueryEvent : public TScriptEventSlot {
public:
  // CanClose takes the routine's final value of its second parameter.
  void operator()(TObject* Sender, bool& CanClose) const;
};

class TMouseEvent : public TScriptEventSlot {
public:
  void operator()(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y) const;
};

class TMouseMoveEvent : public TScriptEventSlot {
public:
  void operator()(TObject* Sender, quint16 Shift, qint32 X, qint32 Y) const;
};

class TMouseWheelEvent : public TScriptEventSlot {
public:
  void operator()(TObject* Sender, quint16 Shift, qint32 WheelDelta, qint32 X, qint32 Y, bool& Handled) const;
};

// Whether scripts may bind routines to an event property of that type name (case ignored):
// TNotifyEvent, TCloseQueryEvent, TMouseEvent, TMouseMoveEvent.
bool IsScriptableEventType(const QString& typeName);
