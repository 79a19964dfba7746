// TPlayer, one participant of a game room (a user or a bot): a thin object over its public
// section "p__<n>" and its optional private section "t__<n>" of the game room configuration,
// which makes, owns and frees it when i__.countplayers changes. Everything a player is lives
// in those parameters, so that it is synchronised with the rest of the room; the object
// answers the questions games ask of a player and carries out its operations (suspend,
// winner, restore, makebot, giveup) through the parameters' normal change flow, so the
// room's change rules judge every write.
//
// A player made by a script's Create() has no configuration and no sections: every question
// then answers false (0, -1, an empty text or nil) and every operation false, without raising.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "config/LiveRef.h"
#include "core/Object.h"
#include "media/AnimationGame.h"

#include <QString>

struct TClassInfo;
class TConfigParam;
class TConfigSection;
class TGameRoomConfig;

class TPlayer : public TObject, public IParamPlayer, public IAnimationPlayer {
public:
  // The hurry word ("hurry"): bits 0 to 3 the hurries left before time-outs defeat the player,
  // bits 4 to 11 the quick-step count the game room control keeps; higher bits are unused.
  static constexpr quint32 kHurriesLeftMask = 0xF;
  static constexpr int kHurryCounterShift = 4;
  static constexpr quint32 kHurryCounterMask = 0xFF;

  // A script's player: no configuration, no sections.
  TPlayer();
  // A player of aOwner over aPublic (never nullptr) and aPrivate (nullptr when the game has no
  // private player data); both sections are bound to the player.
  TPlayer(TGameRoomConfig* aOwner, TConfigSection* aPublic, TConfigSection* aPrivate);
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;
  ~TPlayer() override;

  // --- Sections ---
  // A section is taken only while the player has none (and is then bound to it); nullptr
  // clears the field.
  void setPrivate(TConfigSection* aSection);
  // The sections while they live; nullptr otherwise.
  TConfigSection* PublicSection() const;
  TConfigSection* PrivateSection() const;
  TGameRoomConfig* Owner() const;

  // --- Identity and place ---
  // "id": the user id, 0 for a bot.
  quint32 ID() const;
  // "index": the seat, the position in the turn order; -1 without sections.
  qint32 Index() const;
  // The position in the owner's player list; -1 when not in it.
  qint32 realIndex() const override;
  // "team": 1 .. i__.countteams, 0 for none.
  qint32 Team() const;
  // The local player: the language text "personal_pronoun" in the second person; any other
  // player: its "name" transliterated by the room screen's language.
  QString Name() const;
  // "gender" (0 male, 1 female, 2 neuter), plus 4 (the second person) for the local player.
  qint32 genderIndex() const;
  // 3 (plural) when the room plays in teams (i__.countteams above 1) and the player has a
  // team; otherwise genderIndex.
  qint32 teamGender() const;
  // The first player of this player's team in list order when the room plays in teams and the
  // player has a team; otherwise the player itself (nullptr for a script's player).
  TPlayer* teamPlayer() const;

  // --- States ---
  bool isMe() const;
  bool isBot() const;
  bool isLoser() const;
  bool isWinner() const;
  // The seat is not below c__.countplayers (always, in a configuration without it).
  bool isSuspend() const;
  // A bot, or the room control knows a user of the player's id.
  bool isPresent() const;
  // "draw": the player offers or accepts a draw.
  bool isDraw() const;

  // --- The hurry word ("hurry"), read and written only through these ---
  qint32 hurriesLeft() const { return qint32(hurryWord() & kHurriesLeftMask); }
  qint32 hurryCounter() const { return qint32((hurryWord() >> kHurryCounterShift) & kHurryCounterMask); }
  // Writes both counters as one word (each cut to its bits).
  void setHurry(qint32 aHurriesLeft, qint32 aCounter);

  // --- Text ---
  // The visible public parameters that have a value formatter, formatted for aMode and
  // trimmed, empty texts skipped; a text that begins with the same words as the text before
  // it loses them up to the last shared blank or sentence sign. Joined with ", " when the
  // general setting games.use_punctuation_marks_for_params is on, else with " ".
  QString paramsText(qint32 aMode) const;
  // The general setting games.use_punctuation_marks_for_params, which puts marks between the
  // texts of players' parameters; on when the settings do not have it, as its default is.
  static bool PunctuationForParams();

  // --- Operations (false when their preconditions do not hold; they raise only what the
  // change rules raise) ---
  // Takes the player out of play: it takes the first seat outside play and the seats after it
  // move down. aLoss marks it a loser (unless it won), also when it is out of play already
  // (then the result is false); aWithTeam in a team game does so for every member of its team
  // still in the game.
  bool suspend(bool aLoss = false, bool aWithTeam = false);
  // As suspend, marking the player (or its team) winner unless it lost.
  bool winner(bool aWithTeam = false);
  // Puts a suspended player back into play at seat aIndex (negative: its list position;
  // clamped to the seats in play); the seats from there move up. Never for a loser or winner.
  bool restore(qint32 aIndex = -1);
  // A bot takes the seat of a human still in the game ("id" 0; aLoss marks it a loser).
  bool makebot(bool aLoss = false);
  // c__.giveup := realIndex + 1 unless already so or the player is out of the game; on the
  // serving instance the room control's last synchronisation becomes now.
  bool giveup();

  // --- IAnimationPlayer ---
  int GetIndex() const override { return Index(); }

  // Scripts' view (PlayerScripts.cpp).
  static const TClassInfo& ScriptClassInfo();

private:
  quint32 hurryWord() const;
  // The parameter of the public section; raises the parameter model's error when missing.
  TConfigParam* publicParam(QStringView aName) const;
  // A value of the owner's section ("c__" or "i__"); raises when missing.
  qint64 ownerInt(QStringView aSection, QStringView aName) const;
  void setOwnerInt(QStringView aSection, QStringView aName, qint64 aValue) const;
  bool publicBool(QStringView aName) const;
  void setPublicBool(QStringView aName, bool aValue);
  void setSeat(qint32 aSeat);
  // Whether the room plays in teams (i__.countteams above 1).
  bool playsInTeams() const;
  // Out of play at the first seat outside it, the seats after it moved down (step 2 of
  // suspend); false when already out of play or nobody plays.
  bool leavePlay();
  // The team variant of suspend and winner: aMember runs for every member of the team still
  // in the game that is in play; aMark for every one already out of play.
  template <class Member, class Mark> bool forTeam(Member aMember, Mark aMark);

  TGameRoomConfig* fOwner = nullptr;
  TLiveRef<TConfigSection> fPublic;
  TLiveRef<TConfigSection> fPrivate;
};
