// TWidget and its kin: test-only classes that expose every kind of binding a class may
// describe for scripts (constructor overloads, methods with var and default parameters,
// properties, a default indexed property, event properties, a field and a by-name handler).
#pragma once

#include "core/Exception.h"
#include "core/Object.h"
#include "scripter/EventAdapters.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClassInfo.h"

#include <QString>
#include <QStringList>

// A native record a method returns.
struct TBounds {
  qint32 X = 0;
  qint32 Y = 0;
  QString Name;
};
const TRecordInfo& ScriptRecordInfo(const TBounds*);

class TWidget : public TObject {
public:
  TWidget() = default;
  explicit TWidget(const QString& caption) : fCaption(caption) {}
  TWidget(const QString& caption, qint32 count) : fCaption(caption), fCount(count) {}

  // Overloads by type and count, defaults, var parameters, objects.
  qint32 AddInt(qint32 a) { return a + 1; }
  QString AddText(const QString& a) { return a + u"!"; }
  qint32 Sum(qint32 a, qint32 b, qint32 c) { return a * 100 + b * 10 + c; }
  void Swap(qint32& a, qint32& b) { std::swap(a, b); }
  qint32 Bump(qint32& x) { return ++x; }
  QString Join(TWidget* other) { return fCaption + u"+" + (other ? other->fCaption : QStringLiteral("nil")); }
  TWidget* Self() { return this; }
  TBounds Bounds() { return {1, 2, fCaption}; }
  qint32 Mask(qint32 flags) { return flags; }
  double Scale(double factor) { return factor * 2; }
  qint32 CompareText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

  QString Caption() const { return fCaption; }
  void SetCaption(const QString& value)
  {
    fLog.append(QStringLiteral("published"));
    fCaption = value;
  }
  qint32 Flags() const { return fFlags; }
  void SetFlags(qint32 value) { fFlags = value; }
  // Accessors of the property "Count" that tests register as routines (Count, Count__set).
  qint32 CountGet() { return fCount; }
  void CountSet(qint32 value)
  {
    fLog.append(QStringLiteral("Count__set"));
    fCount = value;
  }
  TVariant Data() const { return fData; }
  void SetData(const TVariant& value) { fData = value; }
  TWidget* Buddy() const { return fBuddy; }
  void SetBuddy(TWidget* value) { fBuddy = value; }
  // Properties typed by enumerations: "Shade" by TColor, which no engine of these tests
  // registers, "Kind" by the widget's own TWidgetKind, registered after its properties.
  qint32 Shade() const { return fShade; }
  void SetShade(qint32 value) { fShade = value; }
  qint32 Kind() const { return fKind; }
  void SetKind(qint32 value) { fKind = value; }

  QString fCaption;
  qint32 fCount = 0;
  qint32 fFlags = 0;
  qint32 fShade = 0;
  qint32 fKind = 0;
  qint32 Tag = 0;
  TVariant Note;
  TVariant fData;
  TWidget* fBuddy = nullptr;
  QStringList fItems{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")};
  QString fTitle = QStringLiteral("untitled"); // served by the handler only
  QStringList fLog;                            // what the handler and setters saw, in order
  TNotifyEvent OnClick;
  TCloseQueryEvent OnCloseQuery;
  TMouseEvent OnMouseDown;
  TScriptEventSlot OnKey;  // of a type scripts cannot bind
  TScriptEventSlot OnPing; // of a type of its own ("TPingEvent") that the tests' engines declare

  static const TClassInfo& ScriptClassInfo();
  // How often the handler was asked, over all widgets.
  static inline qint32 HandlerCalls = 0;
};

// A subclass without handler of its own: it hides the parent's Sum overloads with its own.
class TSubWidget : public TWidget {
public:
  TSubWidget() = default;
  qint32 Sum(qint32 a) { return -a; }

  static const TClassInfo& ScriptClassInfo();
};

// An unrelated class with a member of the same name as TWidget's, and one scripts may not free.
class TGadget : public TObject {
public:
  QString Caption() const { return QStringLiteral("gadget"); }
  void SetCaption(const QString&) {}
  // Of a class registered after this one.
  TWidget* Partner() const { return fPartner; }
  void SetPartner(TWidget* value) { fPartner = value; }

  TWidget* fPartner = nullptr;

  static const TClassInfo& ScriptClassInfo();
};

// Two classes of one name from two units, for the name-clash rule.
class TClashA : public TObject {
public:
  qint32 Which() { return 1; }
  static const TClassInfo& ScriptClassInfo();
};
class TClashB : public TObject {
public:
  qint32 Which() { return 2; }
  static const TClassInfo& ScriptClassInfo();
};

// A described exception class: raised by a script, it reaches the host as itself.
class ETestError : public EConvertError {
public:
  using EConvertError::EConvertError;
  static const TClassInfo& ScriptClassInfo();
};
