// TConfigParam, one typed value of the parameter model: current, default, old and pending
// value, its kind and travel directions, and the change flow every writer goes through.
//
// Change flow (SetValue): an equal value changes nothing; a read-only parameter or section
// raises, and so does a setting only the user writes (isUserOnlySetting) while a script's
// call writes (TScriptWriteScope), and a local parameter given a value too large for any
// settings file ("Value too large for <section>.<name>"); while the set is locked a global
// parameter parks the value (GetValue then answers the parked one) until the unlock applies
// it; a global parameter synchronised both ways asks the set's change query; an applied change
// raises the Changed flags and fires OnChanged (only while the set's events are enabled).
#pragma once

#include "config/ConfigTypes.h"
#include "config/LiveRef.h"
#include "core/Object.h"
#include "core/Variant.h"

#include <QStringList>

#include <functional>
#include <memory>

class TConfigManager;
class TConfigSection;
class TScriptFunc;
class IConfigParamControl;
class IConfigParamScriptData;

class TConfigParam : public TObject {
public:
  // A parameter of aOwner (which may be nullptr). The section's add operations list it; one
  // made directly names the section as its owner without being in its list.
  TConfigParam(TConfigSection* aOwner,
               const QString& aName,
               TConfigParamType aType,
               const TVariant& aDefVal,
               bool aLocal = true,
               bool aSettings = false);
  TConfigParam(const TConfigParam&) = delete;
  TConfigParam& operator=(const TConfigParam&) = delete;
  ~TConfigParam() override;

  // --- Identity ---
  const QString& Name() const noexcept { return fName; }
  TConfigParamType ParamType() const noexcept { return fType; }
  TConfigSection* Owner() const noexcept { return fOwner; }
  // The set of the owner section; nullptr when there is none.
  TConfigManager* manager() const noexcept;
  bool isLocal() const noexcept { return fLocal; }

  // --- Values ---
  // The parked value while the set is locked and a change is parked; else the value.
  const TVariant& GetValue() const noexcept;
  // The change flow (see the top of this file).
  void SetValue(const TVariant& v);
  // A value read from a settings file: no read-only check and no change query, the old value
  // untouched. A different value parks while the set is locked (local parameters too, so the
  // load fires nothing until the unlock); otherwise it applies, raises Changed and fires
  // OnChanged.
  void loadValue(const TVariant& v);
  const TVariant& realValue() const noexcept { return fValue; }
  const TVariant& oldValue() const noexcept { return fOldVal; }
  const TVariant& newValue() const noexcept { return fNewVal; }
  const TVariant& defaultValue() const noexcept { return fDefVal; }
  // Equality of two values of this parameter's kind: arrays by their list texts, everything
  // else by value (the integer 5 equals the text "5"); a conversion error means different.
  bool sameValue(const TVariant& a, const TVariant& b) const;

  // Inc and Dec: numbers add or subtract aNum, a Boolean toggles for an odd aNum, an
  // enumeration wraps (Inc only past its last name, Dec only below its first); the step
  // counter advances. The value afterwards.
  TVariant Inc(qint32 aNum);
  TVariant Dec(qint32 aNum);

  // The three below raise the read-only refusal, before changing anything, when a script's
  // call would change by them a setting only the user writes (its value, or its default,
  // which decides whether the settings file keeps the value).
  // Value and old value := default, Changed cleared (the parked value stays).
  void resetForReuse();
  // The current value becomes the default; Loaded and Changed cleared.
  void setToDefaultValue();
  // Value, old and pending value := default; Changed cleared; a step counter back to 1.
  void ResetToDefaultValue();

  // --- Settings only the user writes ---
  // Whether the parameter name of section (which need not exist yet) is a setting only the
  // user writes (isUserOnlySetting over the names of its set and section).
  static bool isUserOnly(const TConfigSection* section, QStringView name);
  // Whether a script's call writes now and this is a setting only the user writes; the
  // static form as isUserOnly.
  bool closedToScripts() const { return closedToScripts(fOwner, fName); }
  static bool closedToScripts(const TConfigSection* section, QStringView name);
  // Raises the read-only refusal when closedToScripts(): a script may not remove or replace
  // the parameter either.
  void refuseScriptRemoval() const;

  // --- The set's batch and events ---
  // Applies a parked change (the set's unlock). A refusal of the set's change query raises
  // "error_synchronize_data#<section>.<name>=<formatted value>" and keeps the change parked.
  // Returns whether the value changed.
  bool applyParked();
  void fireChanged();
  // Whether the set may fire this parameter's waiting event now: a player's parameter other
  // than id, index, name and gender waits until the game has really started.
  bool canCallChangedEventNow() const;
  bool changeEventLater() const noexcept { return fChangeEventLater; }
  bool changeImmediately() const noexcept { return fChangeImmediately; }
  void setChangeImmediately(bool value) noexcept { fChangeImmediately = value; }
  bool Changed() const noexcept { return fChanged; }
  void setChanged(bool value) noexcept { fChanged = value; }
  bool Loaded() const noexcept { return fLoaded; }
  void setLoaded(bool value) noexcept { fLoaded = value; }
  void resetChangeFlag() noexcept;
  // Start of a settings edit: a global, visible parameter parks its own value.
  void Prepare();
  // End of registration: OnChangeQuery takes no new handler afterwards.
  void Done() noexcept { fAvailableChangeQueryEvent = false; }
  bool availableChangeQueryEvent() const noexcept { return fAvailableChangeQueryEvent; }
  // Opens or closes that window again: game data attach their own query when they are armed.
  void setAvailableChangeQueryEvent(bool value) noexcept { fAvailableChangeQueryEvent = value; }

  TConfigNotifyEvent OnChanged;
  TConfigNotifyEvent OnVisualization;
  const TConfigNotifyEvent& OnChangeQuery() const noexcept { return fOnChangeQuery; }
  // The same handler again is ignored; after Done raises
  // "TConfigParam.OnChangeQuery: Property is read only!".
  void SetOnChangeQuery(const TConfigNotifyEvent& handler);
  // The script routine that formats the value; run by the script layer's formatter.
  TScriptFunc* onFormatValue = nullptr;

  // --- Flags ---
  bool Visible() const noexcept { return fVisible; }
  void setVisible(bool value) noexcept { fVisible = value; }
  bool General() const noexcept { return fGeneral; }
  void setGeneral(bool value) noexcept { fGeneral = value; }
  bool isReadOnly() const noexcept { return fReadOnly; }
  // No way back: the section has its own read-only flag.
  void SetReadonly() noexcept { fReadOnly = true; }

  // --- Enumerations ---
  // The names, after a pending enum source has run (see setEnumSource).
  const QStringList& Enums() const;
  // Names an outside source lists, asked for when the names are first read or changed rather
  // than now: listing them may have to wait for something slow (the audio devices wait for the
  // device's opening on its worker), which the program's start need not wait for. The source
  // runs once and appends the names; a later source replaces one not yet run, and clearEnums
  // drops it. Whatever the source needs must outlive the parameter's first read of its names.
  using TEnumSource = std::function<void(TConfigParam&)>;
  void setEnumSource(TEnumSource source);
  void addEnums(const TVariantDynArray& enums);
  void addEnum(const QString& name);
  // Appends the name exactly as given (case and blanks kept), for names shown as an outside
  // source reports them, such as audio devices; scripts go through addEnum.
  void addEnumAsReported(const QString& name);
  void clearEnums();
  // The names of the bits of a cpSet value: "{a,c}"; 0 gives "{}".
  QString setToNames(const TVariant& v) const;

  // --- Synchronisation ---
  TParamSynchModes paramSynchModes() const noexcept { return fParamSynchModes; }
  void setParamSynchModes(TParamSynchModes modes) noexcept { fParamSynchModes = modes; }
  // Accepted from the other side only (written only by the development server when this
  // client is it); a bound data item follows.
  TConfigParam* halfSynch();
  // Step counter := 1; a bound data item follows.
  TConfigParam* stepSynch();
  void stepSynchIncrement() noexcept;
  bool isStepSynch() const noexcept { return fStepSynch != 0; }
  void stepSynchReset() noexcept;
  quint32 stepCounter() const noexcept { return fStepSynch; }

  // --- Bound objects ---
  // The bound game data object (cpCard, cpSquare, cpDice: the data; cpExData: the item).
  TObject* Obj() const noexcept { return fObject.object(); }
  void setObject(TObject* object) noexcept { fObject.reset(object); }
  TObject* getControl() const noexcept { return fControl.object(); }
  void setControl(TObject* control) noexcept { fControl.reset(control); }
  // Object, OnChanged and OnChangeQuery cleared; the control lets the parameter go.
  void eraseObject();
  // The user and player bound to the owner section.
  TObject* User() const;
  TObject* Player() const;

  // --- Settings panels (through the installed IConfigPanelBuilder; nothing without one) ---
  // Makes the parameter's control in aParent (a container) and binds the two; the control,
  // nullptr for a kind without one. A second call makes a second control and rebinds.
  TObject* Visualization(TObject* aParent);
  // Copies the state of the bound control back into the parameter.
  void resetVisualization();
  // The value an edit's text stands for: for the four integer kinds the decimal number
  // (optional sign) clamped to the kind's range, the default when the text is no number;
  // for every other kind the text.
  TVariant editTextValue(const QString& aText) const;
  // The choice of item aIndex in an enumeration's combo box. A local parameter first holds
  // aIndex + 1, so that the change that follows always runs (with aIndex + 1 as its old
  // value); then SetValue(aIndex). A refused change leaves the value as it was.
  void SetEnumChoice(qint32 aIndex);

  // --- Display ---
  // The display text: the script formatter's when onFormatValue is set and a formatter is
  // installed; else empty for aMode >= 0; else the enum name, the set names, a game room's
  // own text, or the value's text. Never raises: errors go to the set's Log.
  QString formattedValue(qint16 aMode = -1, bool aInit = false) const;
  // The script layer's formatter of onFormatValue; std::nullopt when it cannot run one.
  using TScriptFormatter = std::optional<QString> (*)(const TConfigParam& param, qint16 aMode, bool aInit);
  static void setScriptFormatter(TScriptFormatter formatter) noexcept;

  // --- Term text (ConfigParamTerm.cpp) ---
  // Whether the parameter is written into a term text with these flags.
  bool isWritten(bool onlychanged, bool ignorsynchmode) const;
  // The value text: a step prefix "<counter>/" when step-synchronised, then the body.
  QString termValue() const;
  // The term "{name,value}", or empty when the parameter is not written.
  QString SerializeErlang(bool onlychanged, bool resetchangedflag, bool ignorsynchmode);
  // Appends the term to out (with a leading "," when out does not end in "["); false when the
  // parameter is not written.
  bool appendTerm(QString& out, bool onlychanged, bool resetchangedflag, bool ignorsynchmode);
  // Applies one value text through SetValue; true. Conversion errors and refusals raise
  // (after a "Exception unserialize" entry in the set's Log).
  bool UnserializeErlang(QStringView text, bool ignorSynchMode);
  // The value part of a text with a step prefix; the own value's text for a stale step.
  QString stripStepPrefix(const QString& text);

  // The set's record of this parameter in its list of waiting events.
  bool fQueuedEvent = false;
  // The script layer's data of this parameter; made by that layer on first need.
  std::unique_ptr<IConfigParamScriptData> scriptData;

private:
  friend class TConfigSection;
  // A value as an array: arrays as they are, Empty as no item, anything else as one item.
  static TVariantDynArray arrayItems(const TVariant& value);
  TVariant stepBy(qint32 aNum, bool up);
  void appendBody(QString& out, const TVariant& value) const;
  QStringView stripStepPrefix(QStringView text, QString& storage);
  TVariant termToValue(QStringView body) const;
  void logError(const QString& text) const;
  // Runs a pending enum source (once: it is taken out first, so its own appends do not run it
  // again).
  void runEnumSource() const;
  // The read-only refusal, naming set, section and parameter of a parameter of section.
  [[noreturn]] static void
  raiseReadOnly(const TConfigSection* section, const QString& name, const TVariant& oldValue, const TVariant& newValue);
  // Raises the read-only refusal of a script's change from `from` to `to` when
  // closedToScripts() and the two differ.
  void refuseScriptChange(const TVariant& from, const TVariant& to) const;
  // The set's change query over this parameter; false when it refused. Sets gone to true
  // when the query freed the parameter.
  bool askChangeQuery(bool& gone);
  // Whether this parameter (of that serial) still lives after a handler ran.
  // (static: no member call may touch a freed parameter).
  static bool isAlive(const TConfigParam* param, quint64 serial) noexcept;
  IConfigParamControl* control() const;

  bool fChangeEventLater = false;
  bool fAvailableChangeQueryEvent = true;
  bool fChangeImmediately = false;
  TParamSynchModes fParamSynchModes = kBothWays;
  TConfigSection* fOwner;
  TLiveRef<TObject> fObject;
  QString fName;
  TConfigParamType fType;
  TVariant fValue;
  TVariant fDefVal;
  TVariant fOldVal;
  TVariant fNewVal;
  bool fLocal;
  bool fChanged = false;
  bool fLoaded = false;
  bool fVisible;
  bool fReadOnly = false;
  bool fGeneral = true;
  // Filled by a pending source on the first read: the reads are const.
  mutable QStringList fEnums;
  mutable TEnumSource fEnumSource;
  quint32 fStepSynch = 0;
  TLiveRef<TObject> fControl;
  TConfigNotifyEvent fOnChangeQuery;
};
