// TExVariable, one script value cell: a global or local variable, a parameter, an argument
// slot or a temporary of the evaluator. Writing a cell converts the value to its declared
// type.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"

#include <QString>

#include <functional>
#include <memory>

class TExVariable;
class TScriptClass;
class IScriptMetaClass;

// The handler an engine may install to refresh a variable before it is read, or to learn
// that it was written.
using THtGetSetVarEvent = std::function<void(TExVariable& variable)>;

// The two handlers of an engine. Variables refer to these fields rather than copying them,
// so a handler installed after a variable was made still runs for it.
struct TExVariableEvents {
  THtGetSetVarEvent OnGetVar;
  THtGetSetVarEvent OnSetVar;
};

// The value converted to the declared type code as a variable stores it: integer kinds are
// cut to their width (wrapping, never raising); a single is rounded to single precision and
// stored as a double; texts take '' for Empty and Null; codes 0, 10, 12, 13, 22, 23 and the
// array codes keep the value as it is.
TVariant coerceToDeclaredType(const TVariant& value, qint32 dataType);

class TExVariable : public TObject {
public:
  // A cell without events; isTemp makes it a temporary of the evaluator.
  explicit TExVariable(const QString& name = QString(), qint32 dataType = 0, bool isTemp = false);
  TExVariable(const TExVariable&) = delete;
  TExVariable& operator=(const TExVariable&) = delete;
  ~TExVariable() override;

  // Runs OnGetVar (unless temporary), then gives a copy of the value. Never raises by itself.
  // Inline: the evaluator reads cells on every operand, and most cells (locals, temporaries)
  // have no hook, so the read is a pointer test and a copy.
  TVariant GetValue()
  {
    runGetVar();
    return FValue;
  }
  void GetValue(TVariant& into)
  {
    runGetVar();
    into = FValue;
  }

  // Whether a read runs a hook: the evaluator's fast paths take only cells without one, so
  // that a hook never runs more often than the plain path would run it.
  bool HasReadHook() const noexcept { return !fIsTemp && fEvents && fEvents->OnGetVar; }

  // Whether the cell's text may be changed in place (FValue's text edited, then NotifySet)
  // with the outcome of GetValue, the same edit on the copy and SetValue: no read hook, no
  // record or meta object to release, and a text of a kind the declared type stores as it is.
  bool EditsTextInPlace() const noexcept
  {
    const TVarType type = FValue.type();
    return isStringVarType(type) && (type == fDataType || fDataType == 0 || fDataType == varVariant) && !HasReadHook()
           && !IsRecord && !FMetaObject;
  }

  // Edits the bytes of a single-byte text the cell holds (code 256) in place: edit gets them
  // unshared whenever the cell held the only reference, so that growing them reuses their
  // room; they go back into the cell also when edit raises.
  template <typename TEdit> void EditBytes(TEdit&& edit)
  {
    TVariant held = std::move(FValue);
    QByteArray bytes = held.rawBytes();
    held = TVariant(); // the cell's reference gone: bytes is the only one left when it was
    try {
      edit(bytes);
    } catch (...) {
      FValue = TVariant::ansiString(bytes);
      throw;
    }
    FValue = TVariant::ansiString(bytes);
  }

  // Releases a record the cell owned, converts value to the declared type (the conversion
  // error propagates and the old value stays) and stores it, then runs OnSetVar unless
  // temporary.
  void SetValue(const TVariant& value)
  {
    ReleaseRecord();
    store(TVariant(value));
    runSetVar();
  }
  void SetValue(TVariant&& value)
  {
    ReleaseRecord();
    store(std::move(value));
    runSetVar();
  }

  // Whether SetInteger stores in place: the cell holds an integer and stores integers as they
  // are (declared integer, untyped or variant), without a record.
  bool TakesIntegerInPlace() const noexcept
  {
    return FValue.type() == varInteger && (fDataType == varInteger || fDataType == 0 || fDataType == varVariant)
           && !IsRecord && !FMetaObject;
  }

  // SetValue of an integer, in place when TakesIntegerInPlace.
  void SetInteger(qint32 value)
  {
    if (TakesIntegerInPlace()) {
      FValue.setRawInt(value);
      runSetVar();
      return;
    }
    SetValue(TVariant(value));
  }

  // Runs OnGetVar, then gives the object the value names: "Object %s is null" (with Name)
  // for an empty payload (Empty, Null, 0, nil, ''); the object of an object value or of an
  // integer of code 3 or 20 when alive; "Object instance expected" otherwise.
  TObject* GetAsObject();

  // Stores object as an object value through SetValue; the cell owns it when it is a record
  // wrapper.
  void SetAsObject(TObject* object);

  bool IsObject() const noexcept { return FValue.isObject(); }
  bool IsTemp() const noexcept { return fIsTemp; }
  qint32 DataType() const noexcept { return fDataType; }
  void SetDataType(qint32 code) noexcept { fDataType = code; }
  TScriptClass* DataClass() const noexcept { return fDataClass; }
  void SetDataClass(TScriptClass* scriptClass) noexcept { fDataClass = scriptClass; }

  // The declared class's name for an object-typed cell with a class, else the type code's
  // display name.
  QString DataTypeAsString() const;

  // Null, without conversion and without events.
  void SetNull() noexcept;

  // Runs OnSetVar without changing the value.
  void NotifySet();

  // Drops the meta object; frees an owned record wrapper and forgets it. The test of the
  // common case (neither) is inline: every write and every frame release passes here.
  void ReleaseRecord() noexcept
  {
    if (IsRecord || FMetaObject)
      releaseRecordSlow();
  }

  // Links the cell to an engine's events (no link: no events).
  void LinkEvents(const TExVariableEvents* events) noexcept { fEvents = events; }

  quint32 NameHash = 0;
  bool IsRecord = false;
  std::shared_ptr<IScriptMetaClass> FMetaObject;
  QString Name;
  TVariant FValue;

private:
  void runGetVar()
  {
    if (!fIsTemp && fEvents && fEvents->OnGetVar)
      fEvents->OnGetVar(*this);
  }
  void runSetVar()
  {
    if (!fIsTemp && fEvents && fEvents->OnSetVar)
      fEvents->OnSetVar(*this);
  }
  void store(TVariant&& value)
  {
    // A value of the declared code needs no conversion (the common case of typed locals).
    if ((value.type() == fDataType && fDataType != varSingle) || fDataType == 0 || fDataType == varVariant)
      FValue = std::move(value);
    else
      FValue = coerceToDeclaredType(value, fDataType);
  }
  void releaseRecordSlow() noexcept;

  const TExVariableEvents* fEvents = nullptr;
  bool fIsTemp = false;
  qint32 fDataType = 0;
  TScriptClass* fDataClass = nullptr;
};
