// Event slots of native objects that scripts bind their routines to, and the adapters that
// run the bound routine when the object fires the event: a notification with the sender, a
// close query, a mouse press, a mouse move and a mouse wheel.
#pragma once

#include "core/Object.h"

#include <QString>

#include <functional>

class THtScriptParser;
class TScriptFunc;

// One event property's binding: the script routine it runs (nullptr: none). A slot is
// cleared by its engine when the engine goes, so it never runs a routine that is gone.
class TScriptEventSlot {
public:
  TScriptEventSlot() = default;
  TScriptEventSlot(const TScriptEventSlot&) = delete;
  TScriptEventSlot& operator=(const TScriptEventSlot&) = delete;

  void Bind(TScriptFunc* func);
  void Clear() noexcept;
  // The bound routine while it lives; nullptr when none is bound or it is gone.
  TScriptFunc* Func() const noexcept
  {
    return fFunc && TObject::liveObject(quintptr(fFunc), fSerial) ? fFunc : nullptr;
  }
  bool Assigned() const noexcept { return fFunc != nullptr; }
  // The engine that owns the bound routine; nullptr when none.
  THtScriptParser* Engine() const noexcept;

protected:
  // The bound routine when it is still alive and has an engine; else nullptr (the event then
  // does nothing).
  TScriptFunc* runnable() const;

private:
  TScriptFunc* fFunc = nullptr;
  quint64 fSerial = 0;
};

// A notification. Besides a script routine it may hold the program's own handler (Program), for
// controls that the program builds and handles itself (the chat panel's parts): it runs in the
// routine's place while no routine is bound, and counts as a binding for the controls' press
// machine.
class TNotifyEvent : public TScriptEventSlot {
public:
  std::function<void(TObject* Sender)> Program;
  bool Assigned() const noexcept { return TScriptEventSlot::Assigned() || bool(Program); }
  void operator()(TObject* Sender) const;
};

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
