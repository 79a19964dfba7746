// TConfigSection, a named, ordered list of parameters inside a parameter set: creation of
// local and global parameters, lookup and values by name, read-only flag, defaults, the user
// and player bindings, editability, and the section's steps of the set-wide operations.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigTypes.h"
#include "config/LiveRef.h"
#include "config/NameIndex.h"
#include "core/Object.h"
#include "core/Variant.h"

#include <QSet>

#include <memory>
#include <vector>

class TConfigManager;
class IConfigUser;

class TConfigSection : public TObject {
public:
  // A section of aOwner (which may be nullptr); TConfigManager::get lists it in the set.
  TConfigSection(TConfigManager* aOwner, const QString& aName);
  TConfigSection(const TConfigSection&) = delete;
  TConfigSection& operator=(const TConfigSection&) = delete;
  ~TConfigSection() override;

  TConfigManager* Owner() const noexcept { return fOwner; }
  const QString& Name() const noexcept { return fName; }
  qsizetype Count() const noexcept { return qsizetype(fParams.size()); }
  qsizetype GetCount() const noexcept { return Count(); }
  // The parameters in their order.
  TConfigParam* paramAt(qsizetype index) const { return fParams[size_t(index)].get(); }

  // --- Adding parameters ---
  // The parameter of that name, created when absent with this kind, default and settings
  // flag. An existing one keeps its kind, default and flags; addGlobalParam resets its value
  // to its own default (not with a TObject default). The overloads taking a single value
  // empty the enum names of an enumeration, new or existing; the array and object ones keep
  // them. The TObject overload binds game data: cpCard, cpExData, cpSquare and cpDice need an
  // IConfigExData ("Register exData param: TCustomExData parameter incorrect!").
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, const QString& aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, const char* aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, qint32 aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, qint64 aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, quint64 aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, bool aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, double aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, quint32 aDefVal, bool aSettings);
  TConfigParam*
  addLocalParam(const QString& aName, TConfigParamType aType, const TVariantDynArray& aDefVal, bool aSettings);
  TConfigParam* addLocalParam(const QString& aName, TConfigParamType aType, TObject* aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, const QString& aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, const char* aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, qint32 aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, qint64 aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, quint64 aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, bool aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, double aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, quint32 aDefVal, bool aSettings);
  TConfigParam*
  addGlobalParam(const QString& aName, TConfigParamType aType, const TVariantDynArray& aDefVal, bool aSettings);
  TConfigParam* addGlobalParam(const QString& aName, TConfigParamType aType, TObject* aDefVal, bool aSettings);

  // --- Lookup and values by name (trimmed and lower-cased first) ---
  bool paramExists(QStringView aName) const { return find(aName) != nullptr; }
  bool isContained(const TConfigParam* aParam) const;
  // The parameter; nullptr when there is none.
  TConfigParam* find(QStringView aName) const;
  // The parameter; an unknown name is logged and raised as
  // "<name>: parameter don't registered! Data="<section term>"".
  TConfigParam* Get(QStringView aName) const;
  // The parameter's GetValue / SetValue; an unknown name raises as Get (without the log).
  TVariant pGetParamValue(QStringView aIndex) const;
  void pSetParamValue(QStringView aIndex, const TVariant& aValue);
  // The enum names (nullptr unless an enumeration); an unknown name raises
  // "<name>: parameter don't registered!".
  const QStringList* pGetEnums(QStringView aName) const;

  // Moves the parameter of that name, when present, to the end of the list.
  void moveToEnd(QStringView aName);

  // --- Removal ---
  void Clear() { Clear(TVariantDynArray()); }
  // Frees every parameter whose name is not in the list. While a script's call writes, a
  // setting only the user writes among them raises the read-only refusal and nothing goes.
  void Clear(const TVariantDynArray& exludeParms);

  // --- Bulk operations over the parameters in list order ---
  // (The resets and SetToDefaultValues refuse as TConfigParam's do, before any change.)
  void resetChangeFlag();
  void Prepare();
  void Done();
  void stepSynchReset();
  void ClearChangeEvent();
  void SetToDefaultValues();
  void ResetToDefaultValues() { ResetToDefaultValues(TVariantDynArray()); }
  void ResetToDefaultValues(const TVariantDynArray& exludeParms);
  // The section's part of the set's unlock: parked values from the last parameter to the
  // first. Stops at the first refusal (which raises).
  void applyParkedChanges();

  bool Changed() const noexcept { return fChanged; }
  void setChanged(bool value) noexcept { fChanged = value; }
  bool isReadOnly() const noexcept { return fReadOnly; }
  void SetReadonly() noexcept { fReadOnly = true; }
  void UnsetReadonly() noexcept { fReadOnly = false; }

  // --- Bindings ---
  void setUser(TObject* aValue) { fUser.reset(aValue); }
  void setPlayer(TObject* aValue) { fPlayer.reset(aValue); }
  TObject* getUser() const { return fUser.object(); }
  TObject* getPlayer() const { return fPlayer.object(); }
  // Editable unless bound to another user, or (unbound) the room is done (i__.done).
  bool isEditable() const;
  // Settings panels: nothing unless editable; else every visible parameter in order makes its
  // control in aParent (TConfigParam::Visualization); the first control made.
  TObject* Visualization(TObject* aParent);
  // Unless not editable: every visible parameter reads its control back.
  void resetVisualization();

  // --- Term text (ConfigSectionTerm.cpp) ---
  // The term "{name,[params]}" of the written parameters, or empty when none is written.
  QString SerializeErlang(bool onlychanged, bool resetchangedflag, bool ignorsynchmode);
  // Appends the term (after a "," unless out ends in "["); false when nothing was written.
  bool appendTerm(QString& out, bool onlychanged, bool resetchangedflag, bool ignorsynchmode);
  // Applies section terms that all name this section; false for a malformed term, another
  // name, or a parameter the section does not hold (skipped: the rest is still applied).
  bool UnserializeErlang(const QString& data, bool ignorSynchMode);
  // Applies a sequence of parameter terms; false as UnserializeErlang.
  bool unserializeParams(const QString& data, bool ignorSynchMode);

  // Debug check of the list, the index and the names.
  void CheckInvariants() const;

private:
  friend class TConfigParam;
  friend class TConfigManager;
  TConfigParam* addParam(const QString& aName,
                         TConfigParamType aType,
                         const TVariant& aDefVal,
                         bool aLocal,
                         bool aSettings,
                         bool aClearsEnums);
  TConfigParam* addDataParam(const QString& aName, TConfigParamType aType, TObject* aData, bool aLocal, bool aSettings);
  [[noreturn]] void raiseUnknown(const QString& name) const;
  // Raises the read-only refusal when a script's call adds the parameter name (with the
  // default aDefVal) and it is a setting only the user writes.
  void refuseScriptAddition(const QString& name, const TVariant& aDefVal) const;
  // Clear without the refusal (the section's own end).
  void freeParams(const TVariantDynArray& exludeParms);
  // A parameter frees itself: out of the list and the index without a second delete.
  void forgetParam(TConfigParam* param);
  // The set was freed before this section (a section made outside the set's list).
  void ownerGone() noexcept { fOwner = nullptr; }

  TConfigManager* fOwner;
  QString fName;
  std::vector<std::unique_ptr<TConfigParam>> fParams;
  TNameIndex<TConfigParam> fIndex;
  // Every parameter naming this section as its owner, listed or not: told when it goes.
  QSet<TConfigParam*> fMembers;
  bool fChanged = false;
  bool fReadOnly = false;
  TLiveRef<IConfigUser> fUser;
  TLiveRef<TObject> fPlayer;
};
