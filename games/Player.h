// TPlayer, one participant of a game in a game room, a human or a bot: a thin object over the
// player's public section "p__<n>" and optional private section "t__<n>" of the game room
// configuration, which owns both the player and the sections. Everything a player is lives in
// those parameters; the object adds the questions and operations games ask of a player.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "core/Object.h"
#include "media/AnimationGame.h"

#include <QString>

class TConfigSection;
class TGameRoomConfig;

class TPlayer : public TObject, public IParamPlayer, public IAnimationPlayer {
public:
  // Keeps the three and binds the public section, and the private one when given, to the
  // player. A player made by a script ("Create()") has neither sections nor configuration.
  TPlayer(TGameRoomConfig* aOwner, TConfigSection* aPublic, TConfigSection* aPrivate);
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;
  ~TPlayer() override;

  TGameRoomConfig* Owner() const noexcept { return fOwner; }
  TConfigSection* PublicSection() const noexcept { return fPublic; }
  TConfigSection* PrivateSection() const noexcept { return fPrivate; }
  // A section is taken only when the player has none yet; nullptr clears the field.
  void setPrivate(TConfigSection* aSection);

  // --- Identity and seat ---
  quint32 ID() const;
  // The seat.
  qint32 Index() const;
  // The position in the owner's player list; -1 when not in it.
  qint32 realIndex() const override;
  QString Name() const;
  qint32 genderIndex() const;
  qint32 teamGender() const;
  // "team": 1 .. i__.countteams; 0 for none.
  qint32 Team() const;

  // --- States ---
  bool isMe() const;
  bool isBot() const;
  bool isLoser() const;
  bool isWinner() const;
  bool isSuspend() const;
  bool isPresent() const;
  // "draw": the player offers or accepts a draw.
  bool isDraw() const;
  // The hurry word "hurry": bits 0..3 the hurries left, bits 4..11 the control's counter.
  qint32 hurriesLeft() const;
  qint32 hurryCounter() const;
  void setHurry(qint32 aHurriesLeft, qint32 aCounter);

  TPlayer* teamPlayer() const;
  QString paramsText(qint32 aMode) const;

  // --- Operations (false when their preconditions do not hold) ---
  bool suspend(bool aLoss = false, bool aWithTeam = false);
  bool winner(bool aWithTeam = false);
  bool restore(qint32 aIndex = -1);
  bool makebot(bool aLoss = false);
  bool giveup();

  // IAnimationPlayer: the seat.
  int GetIndex() const override { return Index(); }

private:
  TConfigSection* fPublic;
  TConfigSection* fPrivate;
  TGameRoomConfig* fOwner;
};
