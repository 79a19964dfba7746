// TGameStatusLine, the game room's status line as two pure functions of their inputs, which the
// game room screen applies (GameStatusLine.cpp, TGameRoomInterf::announceGameStatus):
// - Compose builds the line from the game state: the late opponents alone, or the end by a
//   draw alone, or who gave up (or was defeated, or became a bot), the game script's status
//   text and "game over";
// - Decide chooses, from the line, the status bar's text, the text to restore, whether a timed
//   announcement runs, whether speech is still pending and the speech delay, what is shown,
//   what is spoken and for how long, so that the player hears only what is new, once.
// The language texts come in translated (and in the gender form of the player they name).
//
// Any thread; no state.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class TGameStatusLine {
public:
  // The player who gave up last (c__.giveup), his sentences in his gender form with his name.
  struct TGiveUp {
    bool Suspended = false;
    bool Bot = false;
    // He has hurries left: "user_giveup"; none: "user_defeat".
    bool HurriesLeft = false;
    QString GiveUpText;
    QString DefeatText;
    // "user_became_bot".
    QString BecameBotText;
  };
  // The game state the line is made of.
  struct TFacts {
    // The late opponents' sentence; when not empty it is the whole line.
    QString TimeoutText;
    // Every remaining human player agreed to a draw: the line is DrawOverText alone.
    bool AllDraw = false;
    QString DrawOverText;
    bool Over = false;
    std::optional<TGiveUp> GiveUp;
    // The game script's status text; asked only when the line takes it.
    std::function<QString()> ScriptText;
    // "game_over".
    QString GameOverText;
  };
  static QString Compose(const TFacts& aFacts);

  // What the screen holds when a new line S comes.
  struct TScene {
    QString Line;
    QString StatusBar;
    // The text a timed announcement covers (marked with kSpokenMark once spoken); empty: none.
    QString Restore;
    bool Announcing = false;
    bool SpeechPending = false;
    // The speech delay asked for (ms).
    qint32 Delay = 0;
  };
  // What the screen does with it, in this order: the line added to the history, the text to
  // restore replaced, a text spoken at once (not interrupting), the status bar set silently,
  // and an announcement (not interrupting) with its lifetime (shown ms, speech delay in the
  // high 16 bits).
  struct TStep {
    bool AddHistory = false;
    std::optional<QString> Restore;
    QString SpeakNow;
    std::optional<QString> StatusBar;
    QString Announce;
    qint32 Lifetime = 0;
    bool operator==(const TStep&) const = default;
  };
  static TStep Decide(const TScene& aScene);

  // The mark in front of a text to restore that has been spoken already.
  static constexpr QChar kSpokenMark = u'`';
  // Below this delay (ms) a line that comes during a timed announcement is spoken at once.
  static constexpr qint32 kAtOnceBelowMs = 1000;
  // How long the new part of a line shows before the whole line comes back (ms).
  static constexpr qint32 kNewPartShownMs = 100;
};
