// TGameRoomConfig: creation, the game's parameters in "i__", "c__" and the users' sections, the
// player list that follows i__.countplayers with the players' parameters, start and game over,
// and the reset before a new game. Lookups, counts and the questions about users and players
// are in GameRoomPlayers.cpp. See GameRoomConfig.h.
#include "games/GameRoomConfig.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ParamScriptData.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomChanger.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomHost.h"

#include <exception>

using namespace Qt::StringLiterals;
using enum TConfigParamType;

namespace {

// Section names. The three prefixes are completed by a number: the user's id after "u__", the
// zero-based seat after "p__" and "t__". Seat 3 therefore has its public values in "p__3" and its
// private ones in "t__3".
const QString kInfo = u"i__"_s;
const QString kCustom = u"c__"_s;
const QString kServer = u"s__"_s;
const QString kUserPrefix = u"u__"_s;
const QString kPublicPrefix = u"p__"_s;
const QString kPrivatePrefix = u"t__"_s;

// The seats a game can have. i__.countplayers comes from the lobby or the service; a larger
// value is a damaged synchronisation, and making millions of players for it would exhaust the
// memory, so the player list stops here (the parameter keeps the value it was given).
constexpr qint32 kMaxSeats = 256;

// The hurries a player starts a game with (bits 0..3 of "hurry").
constexpr quint32 kStartHurries = 5;

// Names of the enumerations. ORDER MATTERS: the values are the indexes.
const QStringList kRoleNames{u"viewer_only"_s, u"viewer"_s, u"player"_s};
const QStringList kGenderNames{u"male"_s, u"female"_s, u"neuter"_s};

// The role of a new user: 0 viewer_only outside development; in a development room 1 viewer
// while a game runs, else 2 player.
qint32 defaultRole(const IRoomHost* host, bool started)
{
  if (!host || !host->HasDevelopmentLoader())
    return 0;
  return started ? 1 : 2;
}

// A missing configuration, section or parameter counts as false, so a setting has to be present
// and true to take effect.
bool generalGamesFlag(QStringView name)
{
  const TConfigSection* games = Conf ? Conf->findSection(u"games") : nullptr;
  const TConfigParam* param = games ? games->find(name) : nullptr;
  return param && varToBoolean(param->GetValue());
}

} // namespace

// The change-query handler of a rule (GameRoomRules.cpp).
TConfigNotifyEvent gameRuleHandler(TGameRule aRule);

TGameRoomConfig::TGameRoomConfig(TObject* aOwner, const QString& aStrID) : TChatRoomConfig(aOwner, aStrID) {}

TGameRoomConfig::~TGameRoomConfig()
{
  // Done in the destructor's body, while the configuration's other members and its base class
  // still exist for the players being freed.
  clearPlayers();
}

// The cast gives nullptr when there is no screen or it is of another kind, so callers have to test
// the answer.
IGameRoomScreen* TGameRoomConfig::GameScreen() const
{
  return dynamic_cast<IGameRoomScreen*>(Interf());
}

IGameRoomControl* TGameRoomConfig::GameControl() const
{
  return dynamic_cast<IGameRoomControl*>(ControlObject());
}

// Sets the rule's handler before calling Done. The enumerations below add their names before they
// come here.
void TGameRoomConfig::setRule(TConfigParam* aParam, TGameRule aRule)
{
  aParam->SetOnChangeQuery(gameRuleHandler(aRule));
  aParam->Done();
}

// --- The room's parameters ---

void TGameRoomConfig::prepareBaseParams(bool aNoHook)
{
  // 1.
  TChatRoomConfig::prepareBaseParams(true);
  TConfigSection* info = get(kInfo);
  // Without a control both flags are false: neither the offline mark nor the bet group is created,
  // while started, countplayers and countteams still are.
  const IRoomConfigControl* control = Control();
  const bool offline = control && control->CRM() == TControlRequestMode::crmOffline;
  const bool online = control && control->CRM() == TControlRequestMode::crmInternet;
  // 2.
  if (offline)
    info->addGlobalParam(u"offline"_s, cpBool, true, false);
  // The handlers set here and below capture this configuration by plain pointer, so they may run
  // only while it lives.
  TConfigParam* started = info->addGlobalParam(u"started"_s, cpBool, false, false);
  setRule(started, TGameRule::Start);
  started->OnChanged = TConfigNotifyEvent([this](TObject* p) { startedChanged(static_cast<TConfigParam*>(p)); });
  // 3.
  if (online) {
    // bet, rank and bank exist only in an internet room. Code that reads them must expect them to
    // be missing elsewhere.
    TConfigParam* bet = info->addGlobalParam(u"bet"_s, cpUint, quint32(0), betAllowed());
    setRule(bet, TGameRule::Bet);
    if (isBeta())
      bet->setVisible(false);
    bet->OnVisualization = TConfigNotifyEvent([this](TObject* panel) { showBetPanel(panel); });
    setRule(info->addGlobalParam(u"rank"_s, cpUint, quint32(0), false), TGameRule::Rank);
    TConfigParam* bank = info->addGlobalParam(u"bank"_s, cpUint, quint32(0), false);
    setRule(bank, TGameRule::Always);
    bank->halfSynch();
    if (MainScreenValues.gameFee != 0)
      info->addGlobalParam(u"fee"_s, cpBool, true, false);
  }
  // 4.
  TConfigParam* count = info->addGlobalParam(u"countplayers"_s, cpInt, qint32(0), false);
  // The count begins at 0 with no players. Setting it is what builds them: playerListChanged
  // compares the old value with the new one and creates or removes the difference.
  setRule(count, TGameRule::SeatCount);
  count->OnChanged = TConfigNotifyEvent([this](TObject* p) { playerListChanged(static_cast<TConfigParam*>(p)); });
  count->setChangeImmediately(true);
  TConfigParam* teams = info->addGlobalParam(u"countteams"_s, cpInt, qint32(0), false);
  setRule(teams, TGameRule::TeamCount);
  teams->OnChanged = TConfigNotifyEvent([this](TObject* p) { countTeamsChanged(static_cast<TConfigParam*>(p)); });
  // 5.
  if (!aNoHook)
    hookBaseParams();
}

void TGameRoomConfig::prepareCustomParams(bool aNoHook)
{
  TConfigSection* custom = get(kCustom);
  const IGameRoomControl* control = GameControl();
  // Without a control this is false, and status and activeplayer then stay without halfSynch;
  // giveup and timeout get it in either case.
  const bool whenActivated = control && control->BotWorkMode() == TBotWorkMode::bwmWhenActivated;
  TConfigParam* status = custom->addGlobalParam(u"status"_s, cpInt64, qint64(0), false);
  setRule(status, TGameRule::Status);
  if (whenActivated)
    status->halfSynch();
  // Separate from i__.countplayers: Start copies the seat count into this one, and its changes go
  // to suspendedPlayerChanged instead of rebuilding the player list.
  TConfigParam* count = custom->addGlobalParam(u"countplayers"_s, cpInt, qint32(0), false);
  setRule(count, TGameRule::Seat);
  count->OnChanged = TConfigNotifyEvent([this](TObject* p) { suspendedPlayerChanged(static_cast<TConfigParam*>(p)); });
  TConfigParam* active = custom->addGlobalParam(u"activeplayer"_s, cpPlayer, quint32(0), false);
  setRule(active, TGameRule::ActivePlayer);
  if (whenActivated)
    active->halfSynch();
  TConfigParam* giveup = custom->addGlobalParam(u"giveup"_s, cpPlayer, quint32(0), false);
  setRule(giveup, TGameRule::GiveUp);
  giveup->halfSynch();
  giveup->OnChanged = TConfigNotifyEvent([this](TObject* p) { giveupChanged(static_cast<TConfigParam*>(p)); });
  TConfigParam* timeout = custom->addGlobalParam(u"timeout"_s, cpUint, quint32(0), false);
  setRule(timeout, TGameRule::Always);
  timeout->halfSynch();
  timeout->OnChanged = TConfigNotifyEvent([this](TObject* p) { timeoutChanged(static_cast<TConfigParam*>(p)); });
  // The base runs after the game's own parameters here, and is told to leave out the hook, so that
  // the hook below runs once, when both sets of parameters exist.
  TChatRoomConfig::prepareCustomParams(true);
  if (!aNoHook)
    hookCustomParams();
}

// Gives a user the section named by their id (user 12 gets "u__12") and its role parameter, plus a
// chat parameter unless the room is offline. The chat room's own parameters follow last.
void TGameRoomConfig::registerUserPublicParams(TUser* u)
{
  if (!u)
    return;
  // 1.
  TConfigSection* section = get(QString(kUserPrefix + QString::number(u->ID())));
  u->SetPublicSection(section);
  // 2.
  TConfigParam* role = section->addGlobalParam(u"player"_s, cpEnum, qint32(defaultRole(Interf(), isStart())), false);
  for (const QString& name : kRoleNames)
    role->addEnum(name);
  setRule(role, TGameRule::Role);
  role->OnChanged = TConfigNotifyEvent([this](TObject* p) { playerRoleChanged(static_cast<TConfigParam*>(p)); });
  // 3. The local user's chat starts off unless the screen takes it from the general setting.
  if (!Offline()) {
    // Other users start with chat on. For the local user all three conditions must hold, so a room
    // without a game screen starts with it off.
    bool chat = true;
    if (IRoomHost* host = Interf(); host && u == host->RoomUser()) {
      const IGameRoomScreen* screen = GameScreen();
      chat = screen && screen->DefaultChat() && generalGamesFlag(u"default_chat_enabled");
    }
    TConfigParam* param = section->addGlobalParam(u"chat"_s, cpBool, chat, true);
    setRule(param, TGameRule::Chat);
    param->OnChanged = TConfigNotifyEvent([this](TObject* p) { chatChanged(static_cast<TConfigParam*>(p)); });
  }
  // 4.
  TChatRoomConfig::registerUserPublicParams(u);
}

bool TGameRoomConfig::betAllowed()
{
  // Both the main screen's value and the user's general setting must permit betting.
  return MainScreenValues.betAllowed && generalGamesFlag(u"bet_allowed");
}

// --- The player list ---

bool TGameRoomConfig::playerPrivateExists() const
{
  // No game screen means no private sections up front; preparePlayerParams can still create one
  // for a player whose data items need it.
  const IGameRoomScreen* screen = GameScreen();
  return screen && screen->PlayerPrivateExists();
}

// Brings the players in line with i__.countplayers by touching only the seats that differ. From 4
// to 2, seats 2 and 3 are removed; from 2 to 4, seats 2 and 3 are created and seats 0 and 1 keep
// their players.
void TGameRoomConfig::playerListChanged(TConfigParam* aParam)
{
  // Both counts are bounded alike, so the old one matches the seats really built. A change from
  // 300 to 10 removes seats 10 to 255, and a negative count is taken as 0.
  const qint32 oldCount = qBound(0, varToInteger(aParam->oldValue()), kMaxSeats);
  const qint32 newCount = qBound(0, varToInteger(aParam->GetValue()), kMaxSeats);
  // 1.
  for (qint32 n = newCount; n < oldCount; ++n) {
    const QString publicName = kPublicPrefix + QString::number(n);
    if (TConfigSection* section = findSection(publicName)) {
      // The player is found by pointer through its section and freed before that section is
      // deleted, because it refers to the section.
      const TObject* player = section->getPlayer();
      std::erase_if(fPlayers, [player](const std::unique_ptr<TPlayer>& p) { return p.get() == player; });
    }
    deleteSection(publicName);
    deleteSection(QString(kPrivatePrefix + QString::number(n)));
  }
  // 2.
  const bool withPrivate = playerPrivateExists();
  for (qint32 n = oldCount; n < newCount; ++n) {
    TConfigSection* privateSection = withPrivate ? get(QString(kPrivatePrefix + QString::number(n))) : nullptr;
    TConfigSection* publicSection = get(QString(kPublicPrefix + QString::number(n)));
    auto player = std::make_unique<TPlayer>(this, publicSection, privateSection);
    // The plain pointer is kept because the move below empties the owning one. The player joins
    // the list before its parameters are prepared, so code run during preparation can already find
    // it there.
    TPlayer* made = player.get();
    fPlayers.push_back(std::move(player));
    preparePlayerParams(made, n);
    // Asked of the player again instead of using privateSection, since preparePlayerParams may
    // have just created the section.
    if (TConfigSection* own = made->PrivateSection())
      preparePlayerPrivateParams(own);
  }
  // 3.
  if (newCount == oldCount)
    return;
  // New index parameters start at 0, so the seat numbers are written only now, once the whole list
  // exists.
  for (qint32 n = 0; n < newCount; ++n) {
    TConfigSection* section = findSection(QString(kPublicPrefix + QString::number(n)));
    if (section && section->paramExists(u"index"))
      section->Get(u"index")->SetValue(TVariant(n));
  }
}

// Creates a seat's parameters in a fixed order: the built-in ones, the script's, the team, then a
// pass over all of them. That pass gives the owner rule to ordinary parameters without a change
// query, so the built-in ones must already have theirs.
void TGameRoomConfig::preparePlayerParams(TPlayer* aPlayer, qint32 aIndex)
{
  TConfigSection* section = aPlayer ? aPlayer->PublicSection() : nullptr;
  if (!section)
    return;
  // 1.
  setRule(section->addGlobalParam(u"id"_s, cpUint, quint32(0), false), TGameRule::Identity);
  setRule(section->addGlobalParam(u"index"_s, cpInt, qint32(0), false), TGameRule::Seat);
  setRule(section->addGlobalParam(u"name"_s, cpUStr, QString(), false), TGameRule::Identity);
  TConfigParam* gender = section->addGlobalParam(u"gender"_s, cpEnum, qint32(0), false);
  for (const QString& name : kGenderNames)
    gender->addEnum(name);
  setRule(gender, TGameRule::Identity);
  TConfigParam* draw = section->addGlobalParam(u"draw"_s, cpBool, false, false);
  setRule(draw, TGameRule::Draw);
  draw->halfSynch();
  draw->OnChanged = TConfigNotifyEvent([this](TObject* p) { drawChanged(static_cast<TConfigParam*>(p)); });
  for (const QString& name : {u"loss"_s, u"winn"_s}) {
    TConfigParam* result = section->addGlobalParam(name, cpBool, false, false);
    setRule(result, TGameRule::Never);
    result->halfSynch();
  }
  TConfigParam* hurry = section->addGlobalParam(u"hurry"_s, cpUint, kStartHurries, false);
  setRule(hurry, TGameRule::Never);
  hurry->halfSynch();
  hurry->OnChanged = TConfigNotifyEvent([this](TObject* p) { hurryChanged(static_cast<TConfigParam*>(p)); });
  // 2. The script's handler may have deleted the section it was given.
  OnPreparePlayerPublicParams(section);
  // The section is looked up again by name and only the pointers are compared, so a deleted
  // section is never touched.
  if (findSection(QString(kPublicPrefix + QString::number(aIndex))) != section)
    return;
  // 3.
  setRule(section->addGlobalParam(u"team"_s, cpInt, qint32(0), false), TGameRule::Team);
  // 4.
  for (qsizetype i = 0; i < section->Count(); ++i) {
    TConfigParam* param = section->paramAt(i);
    // A data item that has private data but no private parameter yet gets a twin of the same name
    // in the player's "t__" section, which is created if needed. The twin starts as an empty
    // array.
    auto* item = param->ParamType() == cpExData ? dynamic_cast<IGamePrivateDataItem*>(param->Obj()) : nullptr;
    if (item && item->PrivateDataExists() && !item->PrivateParam()) {
      if (!aPlayer->PrivateSection())
        aPlayer->setPrivate(get(QString(kPrivatePrefix + QString::number(aIndex))));
      TConfigParam* twin =
          aPlayer->PrivateSection()->addGlobalParam(param->Name(), cpDynArr, TVariantDynArray(), false);
      // The twin gets no rule here. playerListChanged calls preparePlayerPrivateParams afterwards,
      // and that covers it.
      item->Setprivate(twin);
    } else if (!TParamScriptData::hasChangeQuery(*param)) {
      setRule(param, TGameRule::Owner);
    }
  }
}

void TGameRoomConfig::preparePlayerPrivateParams(TConfigSection* aSection)
{
  if (!aSection)
    return;
  // The script adds its parameters first; the loop then gives the owner rule to those the script
  // left without a change query.
  OnPreparePlayerPrivateParams(aSection);
  for (qsizetype i = 0; i < aSection->Count(); ++i) {
    TConfigParam* param = aSection->paramAt(i);
    if (!TParamScriptData::hasChangeQuery(*param))
      setRule(param, TGameRule::Owner);
  }
}

void TGameRoomConfig::clearPlayers()
{
  // Freed one by one from the end, so that a player's going never sees a half-moved list.
  while (!fPlayers.empty())
    fPlayers.pop_back();
}

// --- Game state ---

bool TGameRoomConfig::isStart() const
{
  // The running state is read from the parameter each time and not kept in a flag. A missing
  // section or parameter means not started.
  const TConfigSection* info = findSection(kInfo);
  const TConfigParam* started = info ? info->find(u"started") : nullptr;
  return started && varToBoolean(started->GetValue());
}

void TGameRoomConfig::setStart(bool aValue)
{
  get(kInfo)->pSetParamValue(u"started", TVariant(aValue));
}

// Returns true only when this call started the game; a running game is left as it is.
bool TGameRoomConfig::Start()
{
  if (isStart())
    return false;
  get(kCustom)->pSetParamValue(u"countplayers", TVariant(baseCountPlayers()));
  // Set after c__.countplayers, so whatever reacts to the start already finds the number of seats
  // in play.
  setStart(true);
  return true;
}

bool TGameRoomConfig::Over()
{
  // A second call does nothing and returns false, so the caller can tell whether it was the one
  // that ended the game.
  if (!isStart())
    return false;
  setStart(false);
  return true;
}

// Puts the game's values back for a new game while keeping the players. An exception skips the
// remaining reset steps but not the clean-up: the state is restored and the flags are set first,
// and only then is the error thrown on.
void TGameRoomConfig::resetToDefaultValues()
{
  // 1.
  fLastSuspendedPlayer.reset();
  // Declared outside the try block so that it can still be restored after a failure inside it.
  TConfigStepGuard guard(*this);
  std::exception_ptr error;
  try {
    guard.lock();
    guard.setApplyMode(2);
    // Events go off before the first value is reset, so the resets below run without them.
    guard.setEventsEnabled(false);
    // The flag reads inverted: false means a reset is under way. It returns to true below on the
    // failing path as well.
    setNotResetting(false);
    // 2.
    stepSynchReset();
    if (IRoomHost* host = Interf())
      host->exDataClearItems();
    // 3.
    if (TConfigSection* info = findSection(kInfo); info && info->paramExists(u"countteams"))
      info->Get(u"countteams")->ResetToDefaultValue();
    // 4.
    if (TConfigSection* custom = findSection(kCustom))
      custom->ResetToDefaultValues(TVariantDynArray{TVariant(u"id"_s), TVariant(u"countplayers"_s)});
    // 5.
    if (TConfigSection* server = findSection(kServer))
      server->ResetToDefaultValues();
    // 6.
    const TVariantDynArray identity{
        TVariant(u"id"_s), TVariant(u"name"_s), TVariant(u"gender"_s), TVariant(u"index"_s)};
    for (const std::unique_ptr<TPlayer>& player : fPlayers) {
      if (TConfigSection* section = player->PublicSection())
        section->ResetToDefaultValues(identity);
      // Only some players have a private section.
      if (TConfigSection* section = player->PrivateSection())
        section->ResetToDefaultValues();
    }
  } catch (...) {
    error = std::current_exception();
  }
  // 7. The lock, apply mode, sender and events as they were before the reset.
  try {
    guard.restore();
  } catch (...) {
    // The first error is the one reported; a failure while restoring does not replace it.
    if (!error)
      error = std::current_exception();
  }
  resetChanged();
  setNotResetting(true);
  fIsOver = false;
  if (error)
    std::rethrow_exception(error);
}
