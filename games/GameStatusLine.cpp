// The game room's status line (TGameStatusLine, see GameStatusLine.h) and what the game room
// screen does with it: announceGameStatus composes the line from the room's game state, decides
// and applies; the status bar, the status button and F2 of the game room.
//
// Deviations:
//  - "A timed announcement runs" is read as "the room covers a status text": the room keeps the
//    covered text exactly while its timed announcement runs (RoomInterfStatus.cpp).
//  - The status button's caption is the key's text in the local user's gender form, so that
//    "ready_to_play" agrees with the user it offers (it read the first form before).
//  - The game status a Done during the game says (a resumed or reopened game) is not spoken
//    when the window's focused control is a label that says it: the screen reader read that
//    label as the window arrived (a game view whose status label is its first Tab stop), and
//    the user heard the line twice (announceDoneStatus).
#include "games/GameStatusLine.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigSection.h"
#include "core/FormatText.h"
#include "core/MainLoop.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomInterf.h"
#include "games/Player.h"
#include "lang/CustomLang.h"
#include "media/Speech.h"
#include "net/User.h"
#include "platform/NativeForm.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/DialogForm.h"
#include "screens/dialogs/StatusAnnouncer.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The language keys of the line.
constexpr QStringView kGiveUpKey = u"user_giveup";
constexpr QStringView kDefeatKey = u"user_defeat";
constexpr QStringView kBecameBotKey = u"user_became_bot";
constexpr QStringView kGameOverKey = u"game_over";
constexpr QStringView kDrawOverKey = u"game_over_after_draw";
// The announce menu stays visible with an empty status bar while it holds more items than
// these (the room's own F2 and Alt+F2).
constexpr int kAnnounceMenuOwnItems = 2;
// How long F2 in the lobby shows the lobby's summary (ms); named apart from the class's
// kLobbySummaryMs (the ten seconds of showGame), which a member function would find first.
constexpr int kF2LobbySummaryMs = 3000;
// How often the window's focus is looked at while the status of a Done during the game waits
// for its speech (announceDoneStatus): well within the time a screen reader takes to read the
// control the window's arrival focused, so that a user's next key finds it seen.
constexpr qint64 kArrivalFocusPollMs = 20;

} // namespace

// --- The line ---

QString TGameStatusLine::Compose(const TFacts& aFacts)
{
  // 1.
  if (!aFacts.TimeoutText.isEmpty())
    return aFacts.TimeoutText;
  // 2.
  if (aFacts.AllDraw)
    return aFacts.DrawOverText;
  // 3.
  const TGiveUp* gaveUp = aFacts.GiveUp ? &*aFacts.GiveUp : nullptr;
  const auto sentence = [gaveUp] { return gaveUp->HurriesLeft ? gaveUp->GiveUpText : gaveUp->DefeatText; };
  QString line;
  bool becameBot = false;
  if (gaveUp && !aFacts.Over && !gaveUp->Suspended && gaveUp->Bot)
    becameBot = true;
  else if (gaveUp)
    line = sentence() + u"! "_s;
  // 4.
  if ((!aFacts.Over || line.isEmpty()) && aFacts.ScriptText)
    line += aFacts.ScriptText();
  // 5.
  if (becameBot)
    line = trimText(line + u' ' + sentence() + u". "_s + gaveUp->BecameBotText + u'!');
  // 6.
  if (aFacts.Over)
    line = (line.isEmpty() ? QString() : line + u' ') + aFacts.GameOverText + u'!';
  return line;
}

TGameStatusLine::TStep TGameStatusLine::Decide(const TScene& aScene)
{
  const QString& line = aScene.Line;
  const QString& shown = aScene.StatusBar;
  const qint32 whole = TStatusAnnouncer::PackLifetime(0, quint32(std::max(aScene.Delay, 0)));
  TStep step;
  // 1. During a timed announcement the line is spoken at once and comes back when it ends.
  if (aScene.Announcing && aScene.Delay < kAtOnceBelowMs) {
    if (aScene.Restore != line && aScene.Restore != kSpokenMark + line) {
      step.AddHistory = true;
      step.Restore = kSpokenMark + line;
      step.SpeakNow = line;
    }
    return step;
  }
  // 2. Nothing new: shown silently.
  if (line.isEmpty() || shown.contains(line) || aScene.Restore.contains(line)) {
    step.AddHistory = true;
    step.StatusBar = line;
    return step;
  }
  // 3. The line goes on from the shown one: only what follows is spoken.
  if (!shown.isEmpty() && line.startsWith(shown)) {
    const QString added = trimText(QString(line).remove(shown));
    if (added.isEmpty())
      return step;
    step.AddHistory = true;
    if (aScene.SpeechPending) {
      step.Announce = line;
      step.Lifetime = whole;
    } else {
      step.StatusBar = line;
      step.Announce = added;
      step.Lifetime = kNewPartShownMs;
    }
    return step;
  }
  // 4. Only the sentences (or words) after the last mark the two share are new.
  const qsizetype from = coinLeftLength(line, shown, true);
  step.AddHistory = true;
  if (from == 0 || aScene.SpeechPending) {
    step.Announce = line;
    step.Lifetime = whole;
    return step;
  }
  step.StatusBar = line;
  const QString added = trimText(line.mid(from - 1));
  if (!added.isEmpty()) {
    step.Announce = added;
    step.Lifetime = kNewPartShownMs;
  }
  return step;
}

// --- The screen's status line ---

TGameStatusLine::TFacts TGameRoomInterf::statusFacts()
{
  TGameRoomConfig& game = *GameRoom();
  TGameStatusLine::TFacts facts;
  facts.TimeoutText = statusTimeoutText();
  facts.AllDraw = game.isAllDraw();
  // The two fixed texts are looked up only for the lines that read them.
  if (facts.AllDraw)
    facts.DrawOverText = LangGet(kDrawOverKey.toString());
  facts.Over = game.isOver();
  const TConfigSection* current = game.findSection(u"c__"_s);
  const qint64 giveup = current ? varToInt64(current->pGetParamValue(u"giveup")) : 0;
  if (TPlayer* player = giveup > 0 ? game.PlayerByRealIndex(qint32(giveup - 1)) : nullptr) {
    const qint8 gender = qint8(player->genderIndex());
    const QList<TVariant> name{TVariant(player->Name())};
    facts.GiveUp = TGameStatusLine::TGiveUp{player->isSuspend(),
                                            player->isBot(),
                                            player->hurriesLeft() > 0,
                                            FormatText(genderText(kGiveUpKey, gender), name),
                                            FormatText(genderText(kDefeatKey, gender), name),
                                            genderText(kBecameBotKey, gender)};
  }
  facts.ScriptText = [this] { return getGameStatusStr(-1); };
  if (facts.Over)
    facts.GameOverText = LangGet(kGameOverKey.toString());
  return facts;
}

void TGameRoomInterf::announceGameStatus(qint32 aDelay)
{
  if (!GameRoom())
    return;
  const QString line = TGameStatusLine::Compose(statusFacts());
  startAnimation();
  const std::optional<QString> covered = CoveredStatus();
  const auto* speech = dynamic_cast<const TSpeech*>(GlobalSpeech);
  TGameStatusLine::TScene scene;
  scene.Line = line;
  scene.StatusBar = GetstatusBar();
  scene.Restore = covered.value_or(QString());
  scene.Announcing = covered.has_value();
  scene.SpeechPending = speech && speech->isTimerEnabled();
  scene.Delay = aDelay;
  applyStatusStep(line, TGameStatusLine::Decide(scene));
}

void TGameRoomInterf::applyStatusStep(const QString& aLine, const TGameStatusLine::TStep& aStep)
{
  if (aStep.AddHistory)
    addAnnouncementHistory(aLine);
  if (aStep.Restore)
    SetCoveredStatus(*aStep.Restore);
  if (!aStep.SpeakNow.isEmpty() && !Deactivated())
    if (auto* speech = dynamic_cast<TSpeech*>(GlobalSpeech))
      speech->Text(aStep.SpeakNow, false, 0);
  if (aStep.StatusBar)
    setStatusBar(*aStep.StatusBar);
  if (!aStep.Announce.isEmpty())
    Announcement(aStep.Announce, int(aStep.Lifetime), false);
}

QString TGameRoomInterf::statusTimeoutText()
{
  bool defeat = false;
  return timeoutText(defeat, fTimeoutReached);
}

// --- The status of a Done during the game ---

void TGameRoomInterf::announceDoneStatus(const QString& aStatus)
{
  // The bar shows it at once; it is said after the delay as an announcement without a shown
  // time, unless a newer line or announcement took its place meanwhile (as that one's speech
  // cancelled it) or a focused label of the window said it: the window's focus is looked at
  // every kArrivalFocusPollMs meanwhile, since the user may have left that label by the time
  // the delay is up.
  const QString text = LangGet(aStatus);
  setStatusBar(text);
  struct TWatch {
    MainLoop::TimerId Timer = 0;
    qint64 Waited = 0;
  };
  auto watch = std::make_shared<TWatch>();
  MainLoop& loop = Loop();
  watch->Timer =
      loop.startTimer(kArrivalFocusPollMs, true, [&loop, watch, self = TLiveRef<TGameRoomInterf>(this), aStatus, text] {
        TGameRoomInterf* room = self.get();
        watch->Waited += kArrivalFocusPollMs;
        if (!room || room->Destroyed() || room->GetstatusBar() != text || room->focusedLabelSays(text)) {
          loop.stopTimer(watch->Timer);
        } else if (watch->Waited >= kStatusSpeechDelayMs) {
          loop.stopTimer(watch->Timer);
          room->Announcement(aStatus, 0, false);
        }
      });
}

bool TGameRoomInterf::focusedLabelSays(const QString& aText) const
{
  const TMirvoForm* form = ScreenForm();
  const TNativeControl* focused = form ? form->NativeForm().focusedControl() : nullptr;
  if (!focused)
    return false;
  const std::function<const TLabel*(const TContainer&)> find = [&](const TContainer& aContainer) -> const TLabel* {
    for (int i = 0; i < aContainer.Count(); ++i) {
      const TCustomControl* child = aContainer.Children(i);
      if (const auto* label = dynamic_cast<const TLabel*>(child); label && label->Obj() == focused)
        return label;
      if (const auto* container = dynamic_cast<const TContainer*>(child))
        if (const TLabel* found = find(*container))
          return found;
    }
    return nullptr;
  };
  const TLabel* label = find(*this);
  return label && label->Caption().trimmed() == aText.trimmed();
}

// --- The status bar ---

void TGameRoomInterf::setStatusBar(const QString& aText)
{
  TChatRoomInterf::setStatusBar(aText);
  const auto* form = dynamic_cast<const TDialogForm*>(ScreenForm());
  TMenuItemList* menu = AnnounceMenu();
  // The program always runs on a desktop, where the announce menu follows the bar.
  if (form && menu)
    menu->SetVisible(form->StatusBarVisible() || menu->Count() > kAnnounceMenuOwnItems);
}

void TGameRoomInterf::announceStatusBar()
{
  TGameRoomConfig* game = GameRoom();
  if (game && game->IsRealStart()) {
    if (!CoveredStatus().value_or(QString()).isEmpty()) {
      TChatRoomInterf::announceStatusBar();
      return;
    }
    SetHistoryIndex(-1);
    setStatusBar(QString());
    announceGameStatus(0);
    return;
  }
  if (fPlayerList) {
    Announcement(lobbySummary(), kF2LobbySummaryMs, true);
    return;
  }
  TChatRoomInterf::announceStatusBar();
}

// --- The status button ---

void TGameRoomInterf::setStatusAction(const QString& aKey)
{
  if (auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm()))
    form->SetStatusButtonCaption(statusActionText(aKey));
}

void TGameRoomInterf::setStatusHandler(std::function<void()> aHandler)
{
  if (auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm()))
    form->SetStatusButtonClick(std::move(aHandler));
}

QString TGameRoomInterf::statusButtonText() const
{
  const auto* form = dynamic_cast<const TGameRoomForm*>(ScreenForm());
  return form ? form->StatusButtonCaption() : QString();
}

QString TGameRoomInterf::statusActionText(const QString& aKey) const
{
  if (aKey.isEmpty())
    return QString();
  return genderText(aKey, fUser ? qint8(fUser->Gender()) : 0);
}
