// TConfigManager, a parameter set: named, ordered sections (public ones first) of typed
// parameters, the lock that parks changes of global parameters and applies them as one
// batch, the change events of that batch, the change query and change handler hooks, and the
// term text of the whole set.
//
// A room configuration derives from it and answers the virtual room queries below; a plain
// set answers them as a set outside any room.
#pragma once

#include "config/ConfigSection.h"
#include "config/ConfigTypes.h"
#include "config/NameIndex.h"
#include "core/Object.h"
#include "core/Variant.h"

#include <QSet>

#include <memory>
#include <vector>

class TConfigManager : public TObject {
public:
  explicit TConfigManager(const QString& aStrID);
  TConfigManager(const TConfigManager&) = delete;
  TConfigManager& operator=(const TConfigManager&) = delete;
  ~TConfigManager() override;

  // The set's name exactly as given (not trimmed, case kept).
  const QString& Name() const noexcept { return fName; }

  // Writes errors of the set's parameters and sections to the application log.
  virtual void Log(const QString& aText);

  // --- Room queries (a room configuration overrides them) ---
  // The apply state: 2 while data of the service is applied (developer-synchronised
  // parameters are written then).
  virtual qint32 applyMode() const { return 0; }
  // Whether this client is the development server of the room (half-synchronised
  // parameters are then written by it instead of only read).
  virtual bool isDevelopmentServer() const { return false; }
  // Whether the game has really started; players' change events wait for it.
  virtual bool isGameRealStart() const { return true; }
  // A game room's own display text of a parameter (a team's players, a card count); false
  // when it has none.
  virtual bool formatGameValue(const TConfigParam& param, QString& text) const;
  // Whether the set's settings file reads (aReading) or writes the parameter: a plain set
  // keeps its local parameters; a room configuration keeps what its own rules name.
  virtual bool keepsInSettings(const TConfigParam& param, bool aReading) const;

  // --- Sections ---
  // The section of the trimmed, lower-cased name, created when absent: private names
  // ("u__", "r__", "t__", "s__") at the end, others after the public sections. Never fails.
  TConfigSection* get(QStringView aName);
  // The section, or nullptr; creates nothing.
  TConfigSection* findSection(QStringView aName) const;
  bool sectionExists(QStringView aName) const { return findSection(aName) != nullptr; }
  bool deleteSection(QStringView aName);
  // Frees the parameters of every section not named in the list; the sections stay. Refuses
  // before freeing anything as TConfigSection::Clear does.
  void Clear(const TVariantDynArray& exludeSecs);
  // The number of public sections.
  qint32 count() const noexcept { return fCount; }
  qsizetype sectionCount() const noexcept { return qsizetype(fSections.size()); }
  TConfigSection* sectionAt(qsizetype index) const { return fSections[size_t(index)].get(); }

  static bool isPrivateSectionName(QStringView aName);
  // False for "r__", "t__" and "s__" names ("u__" sections are open).
  static bool isOpenSectionName(QStringView aName);

  // --- Set-wide operations over the sections in order ---
  void resetChanged();
  void Prepare();
  void Done();
  void stepSynchReset();

  // --- Settings panels (through the installed IConfigPanelBuilder; nullptr without one) ---
  // The room settings panel in aContainer: every section's controls, the "hide" check box,
  // the "done" button (its click aOnDone) and the menu items "close" (aOnClose) and "rules";
  // the first control made, nullptr when aContainer is not a container.
  TObject* ShowPanel(TObject* aContainer,
                     const TConfigNotifyEvent& aOnDone,
                     const TConfigNotifyEvent& aOnClose,
                     bool aHideChecked);
  // The panel of one section in aParent; the first control made, nullptr when aParent is not
  // a container or the set has no such section.
  TObject* Show(TObject* aParent, const QString& aSection);

  // --- Lock and events ---
  bool Locked() const noexcept { return fLocked; }
  // Unlocking applies the parked changes (sections and parameters from last to first), fires
  // their events and then the change handler. A refused parked change raises
  // "error_synchronize_data#..."; the set stays unlocked, what was applied stays, the rest
  // stays parked, and no event or handler runs for the batch.
  void SetLocked(bool Value);
  // Fires the waiting change events in their order; a call from inside one does nothing.
  void processChangedEvents();
  bool eventsEnabled() const noexcept { return fEventsEnabled; }
  void setEventsEnabled(bool value) noexcept { fEventsEnabled = value; }
  qsizetype changedParamCount() const noexcept { return qsizetype(fChangedParams.size()); }

  TParamChangeQueryEvent fOnChangeQuery;
  TConfigNotifyEvent fOnChanged;

  // --- Term text (ConfigManagerTerm.cpp) ---
  // The set text "{name,[sections]}." with "|" and "'" written as entities; empty when no
  // section writes a term. all: every section (else the public ones); omitRTS: without the
  // "r__", "t__" and "s__" sections.
  QString Serialize(bool onlychanged, bool all, bool resetchangedflag, bool omitRTS, bool ignorsynchmode);
  // Applies a set text. False for a malformed text, another set name, or a section or
  // parameter the set does not hold (those are skipped and the rest still applied). Unless
  // the text was malformed, the change handler runs afterwards when the set is unlocked,
  // also when applying a value raised.
  bool Unserialize(const QString& data, bool ignorSynchMode);

  // Debug check of the section order, the public count, the index and the waiting list.
  void CheckInvariants() const;

private:
  friend class TConfigParam;
  friend class TConfigSection;
  void queueChanged(TConfigParam* param);
  void forgetParam(TConfigParam* param);
  void forgetSection(TConfigSection* section);
  void applyParkedChanges();
  void callChangeHandler();

  // Parameters whose change an unlock applied and whose event has not fired yet.
  std::vector<TConfigParam*> fChangedParams;
  bool fProcessingEvents = false;
  qint32 fCount = 0;
  std::vector<std::unique_ptr<TConfigSection>> fSections;
  TNameIndex<TConfigSection> fIndex;
  // Every section naming this set as its owner, listed or not: told when the set goes.
  QSet<TConfigSection*> fMembers;
  bool fLocked = false;
  bool fEventsEnabled = true;
  QString fName;
};
