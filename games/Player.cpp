// TPlayer: the player's sections, identity, seat and states. See Player.h.
#include "games/Player.h"

#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"

using namespace Qt::StringLiterals;

TPlayer::TPlayer(TGameRoomConfig* aOwner, TConfigSection* aPublic, TConfigSection* aPrivate)
    : fPublic(aPublic), fPrivate(aPrivate), fOwner(aOwner)
{
  if (fPublic)
    fPublic->setPlayer(this);
  if (fPrivate)
    fPrivate->setPlayer(this);
}

TPlayer::~TPlayer() = default;

void TPlayer::setPrivate(TConfigSection* aSection)
{
  if (!aSection) {
    fPrivate = nullptr;
    return;
  }
  if (fPrivate)
    return;
  fPrivate = aSection;
  fPrivate->setPlayer(this);
}

qint32 TPlayer::realIndex() const
{
  return fOwner ? fOwner->realIndexOf(this) : -1;
}

quint32 TPlayer::ID() const
{
  return fPublic ? quint32(varToUInt64(fPublic->pGetParamValue(u"id"))) : 0;
}

qint32 TPlayer::Index() const
{
  return fPublic ? varToInteger(fPublic->pGetParamValue(u"index")) : -1;
}

qint32 TPlayer::Team() const
{
  const TConfigParam* team = fPublic ? fPublic->find(u"team") : nullptr;
  return team ? varToInteger(team->GetValue()) : 0;
}

bool TPlayer::isBot() const
{
  return ID() == 0;
}

bool TPlayer::isLoser() const
{
  return fPublic && varToBoolean(fPublic->pGetParamValue(u"loss"));
}

bool TPlayer::isWinner() const
{
  return fPublic && varToBoolean(fPublic->pGetParamValue(u"winn"));
}

bool TPlayer::isDraw() const
{
  return fPublic && varToBoolean(fPublic->pGetParamValue(u"draw"));
}

bool TPlayer::isSuspend() const
{
  if (!fOwner)
    return false;
  const TConfigSection* custom = fOwner->findSection(u"c__");
  const TConfigParam* count = custom ? custom->find(u"countplayers") : nullptr;
  return !count || Index() >= varToInteger(count->GetValue());
}

qint32 TPlayer::hurriesLeft() const
{
  return fPublic ? varToInteger(fPublic->pGetParamValue(u"hurry")) & 15 : 0;
}
