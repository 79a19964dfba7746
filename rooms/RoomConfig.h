// TCustomRoomConfig, the state of one room: a parameter set with the sections "i__" (room
// information), "c__" (the room script's shared parameters and the synchronisation counter)
// and "s__" (the serving side's), the room-wide ID, Mode and Manager, and the change rules
// that decide, on behalf of the sender of a batch of changes, who may change which parameter.
//
// Apply state: 0, local changes judged by the change query on behalf of the sender; 1, a
// member's synchronisation, judged the same way; 2, trusted data (the service's, the serving
// control's, a restored snapshot): every change passes and developer-synchronised parameters
// are written. Whoever sets 1 or 2 sets 0 again, also when an exception passes.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "config/ConfigManager.h"
#include "config/LiveRef.h"
#include "screens/main/RoomScreen.h"
#include "scripter/EventAdapters.h"

#include <QString>

class IRoomHost;
struct TClassInfo;
class TConfigSection;
class TCustomRoomChanger;
class TCustomRoomCtrl;
class THtScriptParser;
class TUser;

// What the configuration asks of its room control. TCustomRoomCtrl implements it, and only
// it: SetControl refuses any other object.
class IRoomConfigControl {
public:
  virtual ~IRoomConfigControl() = default;
  // The control's first virtual operation: the script's onDone unless afterrestart, then the
  // configuration's Done.
  virtual void Done(bool afterrestart, bool started) = 0;
  // How the room's requests travel.
  virtual TControlRequestMode CRM() const = 0;
  virtual void SetautoUpdateLastSynch(bool aValue) = 0;
  virtual void updateLastSynch(bool aUpdate, bool aProhibit) = 0;
};

// Behaviour kept as it was first written, each with its test by name.
enum class TRoomConfigQuirk : quint8 {
  // The names of i__.mode are "new", "hidden", "waiting", "replacing", "playing", "closed",
  // not in TRoomMode order: the value 1 (rmWaiting) reads "hidden".
  ModeNamesOutOfRoomModeOrder,
};

// The change rules the configuration installs as parameters' change-query handlers; each sets
// the changer's allow. A handler the room script installed before the hook step stays.
enum class TRoomRule : quint8 {
  SetOnce,       // oldVal = 0 (i__.id)
  Base,          // isManager and not isDone (the "i__" parameters)
  Manager,       // isManager (i__.mode, the "c__" parameters)
  ManagerChange, // the configuration's managerChangeQuery (i__.manager)
  Always,        // always (c__.id, the "s__" parameters)
  User,          // the configuration's queryChanger and not isDone (members' parameters)
  Never,         // never (the game configuration's)
};

class TCustomRoomConfig : public TConfigManager, public IParamRoom {
public:
  // A room screen (an IRoomHost) as aOwner becomes the configuration's screen; any other
  // owner becomes its control (SetControl's check applies). Apply state 0, no sender, batch
  // result false; the set's change query is bound to changeQuery.
  TCustomRoomConfig(TObject* aOwner, const QString& aStrID);
  ~TCustomRoomConfig() override;

  // --- Events (assignable from scripts) ---
  TNotifyEvent OnPrepareBaseParams;        // Sender: the section "i__"
  TNotifyEvent OnPrepareCustomParams;      // Sender: the section "c__"
  TNotifyEvent OnPrepareUserPrivateParams; // Sender: a member's private section (the control)
  TNotifyEvent OnPrepareServerParams;      // Sender: the section "s__"
  TNotifyEvent onModeChanged;              // Sender: the configuration

  // --- Links ---
  // Raises "Invalid type Drazo control" for an object that is not a room control.
  void SetControl(TObject* aControl);
  // The control while it lives; nullptr without one.
  IRoomConfigControl* Control() const { return fControl.as<IRoomConfigControl>(); }
  TObject* ControlObject() const { return fControl.object(); }
  IRoomHost* Interf() const noexcept { return fInterf; }

  // --- The batch ---
  void setSender(TUser* u);
  // The sender while it lives; nullptr for the system.
  TUser* Sender() const;
  void setApplyMode(quint8 aMode) noexcept { fApplyMode = aMode; }
  quint8 ApplyMode() const noexcept { return fApplyMode; }
  // Batch result := true.
  void resetSynchResult() noexcept { fSynchResult = true; }
  bool SynchResult() const noexcept { return fSynchResult; }
  // The refusal text of the last refused change.
  const QString& SynchError() const noexcept { return fSynchError; }
  // Forgets the refusal text, so that a batch opened after it sees only its own refusals.
  void clearSynchError() noexcept { fSynchError.clear(); }
  // False while resetToDefaultValues runs.
  bool NotResetting() const noexcept { return fNotResetting; }

  // --- Room-wide values ---
  // i__.done; false when it does not exist.
  bool isDone() const;
  // The screen's text store holds ".beta"; false without a screen.
  bool isBeta() const;
  // i__.id (raises when it does not exist).
  quint32 GetID() const;
  // i__.mode; rmNew when it does not exist. The writer sets it only when it exists.
  TRoomMode GetMode() const;
  void SetMode(TRoomMode aValue);
  quint32 Manager() const { return GetManager(); }
  void SetManager(quint32 aValue);
  // The mode's text as the "mode" enumeration names it ("new", "hidden", ...).
  static QString RoomModeToStr(TRoomMode aMode);
  // The enumeration names of i__.mode. ORDER MATTERS
  // (TRoomConfigQuirk::ModeNamesOutOfRoomModeOrder).
  static const QStringList& ModeEnumNames();

  // --- TConfigManager ---
  // With a room screen its script-error report (class name and text); else the set's log.
  void Log(const QString& s) override;
  qint32 applyMode() const override { return fApplyMode; }
  // The screen's development loader has no server link.
  bool isDevelopmentServer() const override;
  // The settings file holds the non-general "i__" parameters (written only while a game has
  // started, when the local ones are written too).
  bool keepsInSettings(const TConfigParam& aParam, bool aReading) const override;

  // --- Virtual operations, in slot order after TConfigManager's Log and Save ---
  virtual void prepareParams();
  virtual void prepareServerParams();
  virtual void resetToDefaultValues();
  virtual void queryChanger(TCustomRoomChanger& aChanger);
  virtual void modeChanged(TObject* Sender);
  virtual void prepareBaseParams(bool aNoHook);
  virtual void prepareCustomParams(bool aNoHook);
  virtual void changeQuery(TConfigParam* aParam, bool& aAllow);
  virtual void managerChangeQuery(TCustomRoomChanger& aChanger);
  virtual quint32 GetManager() const;
  virtual bool isServer() const;
  // Whether a game has started in this room (the game room configuration answers): the
  // settings file then reads nothing and writes the local parameters too. Also the script
  // call form's question (IParamRoom).
  bool isGameStarted() const override { return false; }

  // --- Change rules ---
  // The handler of a parameter's change query that applies the rule (recognised as the same
  // handler when set again).
  static TConfigNotifyEvent RuleHandler(TRoomRule aRule);
  // Sets the changer's allow by the rule.
  static void applyRule(TRoomRule aRule, TCustomRoomChanger& aChanger);
  // Every parameter of the section without a change-query handler gets the rule's handler (a
  // scripts' bridge over nothing is no handler).
  static void SetDefaultRule(TConfigSection& aSection, TRoomRule aRule);

  static const TClassInfo& ScriptClassInfo();

  // --- The script call form (IParamRoom, RoomConfigCallForm.cpp) ---
  // A parameter member called with a value (custom.note('x', true)) changes the room as one
  // synchronisation of its room screen: prepared, set, sent, and put back when refused. A
  // configuration without a room screen (a control's own, a fake host's) is set plainly.
  bool isGameRoom() const override { return false; }
  bool hasRoomScreen() const override;
  bool synchPrepare(bool aSaveSnapshot) override;
  // Raises the refusal of a refused batch (the call form then cancels).
  void synchDone(bool aSynched) override;
  void synchCancel(bool aRestore) override;
  // A custom room has no players.
  qint32 playerCount() const override { return 0; }
  TObject* playerAt(qint32) const override { return nullptr; }
  QString playerDisplayName(qint32) const override { return QString(); }
  TVariant playerTeam(qint32) const override { return TVariant(); }

protected:
  // OnPrepareBaseParams, the base rule for "i__" parameters without a handler, then "bet",
  // "rank" and "bank" moved last.
  void hookBaseParams();
  // OnPrepareCustomParams, then the manager rule for "c__" parameters without a handler.
  void hookCustomParams();
  // The change event of i__.done.
  void doneHook();

  // --- Kinds derived from the custom room ---
  // changeQuery's algorithm with aChanger (a new changer of the kind's class for aParam).
  void runChangeQuery(TConfigParam* aParam, bool& aAllow, TCustomRoomChanger& aChanger);
  // A kind's own reset clears it while it runs and sets it again after.
  void setNotResetting(bool aValue) noexcept { fNotResetting = aValue; }

private:
  quint8 fApplyMode = 0;
  IRoomHost* fInterf = nullptr;
  TLiveRef<TObject> fControl;
  TLiveRef<TUser> fSender;
  bool fSynchResult = false;
  QString fSynchError;
  bool fNotResetting = true;
};

// Registers the enumeration TRoomMode and the classes TCustomRoomConfig and
// TCustomRoomChanger on the scope (RoomScripts.cpp calls it once per process).
void RegisterRoomConfigScripts(THtScriptParser* global);
