// TPlayer: see Player.h.
#include "games/Player.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/StrUtils.h"
#include "core/TypeCast.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "lang/CustomLang.h"
#include "lang/TextProcessor.h"
#include "net/User.h"
#include "rooms/RoomHost.h"
#include "screens/base/CustomInterf.h"

using namespace Qt::StringLiterals;

namespace {

// The language key of the local player's name.
constexpr QStringView kPersonalPronoun = u"personal_pronoun";

} // namespace

TPlayer::TPlayer() = default;

// Each section given is told its player, so the link runs both ways. The references to the
// sections do not keep them alive, which is why every method fetches its section anew and copes
// with nullptr.
TPlayer::TPlayer(TGameRoomConfig* aOwner, TConfigSection* aPublic, TConfigSection* aPrivate) : fOwner(aOwner)
{
  fPublic.reset(aPublic);
  if (aPublic)
    aPublic->setPlayer(this);
  setPrivate(aPrivate);
}

TPlayer::~TPlayer() = default;

bool TPlayer::PunctuationForParams()
{
  const TConfigSection* games = Conf ? Conf->findSection(u"games") : nullptr;
  const TConfigParam* param = games ? games->find(u"use_punctuation_marks_for_params") : nullptr;
  return !param || varToBoolean(param->GetValue());
}

void TPlayer::setPrivate(TConfigSection* aSection)
{
  if (!aSection) {
    fPrivate.reset();
    return;
  }
  // While a private section lives, another one is passed over without a sign to the caller:
  // aSection is then neither kept nor bound to this player.
  if (PrivateSection())
    return;
  fPrivate.reset(aSection);
  aSection->setPlayer(this);
}

TConfigSection* TPlayer::PublicSection() const
{
  // fPublic was given a TConfigSection, a class nothing derives from: while the object with
  // its serial lives, it is that section, and the cast needs no run-time check.
  return static_cast<TConfigSection*>(fPublic.object());
}

TConfigSection* TPlayer::PrivateSection() const
{
  return fPrivate.get();
}

TGameRoomConfig* TPlayer::Owner() const
{
  return fOwner;
}

// --- Parameter access ---

TConfigParam* TPlayer::publicParam(QStringView aName) const
{
  return PublicSection()->Get(aName);
}

// Uses fOwner unchecked, as setOwnerInt does: the public operations test the owner and the public
// section before they come here.
qint64 TPlayer::ownerInt(QStringView aSection, QStringView aName) const
{
  return varToInt64(fOwner->get(aSection)->pGetParamValue(aName));
}

void TPlayer::setOwnerInt(QStringView aSection, QStringView aName, qint64 aValue) const
{
  // The value is narrowed to 32 bits before it is stored, so only counts and list positions should
  // be written through here.
  fOwner->get(aSection)->pSetParamValue(aName, TVariant(qint32(aValue)));
}

bool TPlayer::publicBool(QStringView aName) const
{
  const TConfigSection* section = PublicSection();
  return section && varToBoolean(section->Get(aName)->GetValue());
}

// Unlike publicBool, which answers false without a public section, the write needs one; callers
// test for it first.
void TPlayer::setPublicBool(QStringView aName, bool aValue)
{
  publicParam(aName)->SetValue(TVariant(aValue));
}

void TPlayer::setSeat(qint32 aSeat)
{
  publicParam(u"index")->SetValue(TVariant(aSeat));
}

bool TPlayer::playsInTeams() const
{
  return ownerInt(u"i__", u"countteams") > 1;
}

// --- Identity and place ---

// The section is looked up once per read: each look-up checks that it still lives.
quint32 TPlayer::ID() const
{
  const TConfigSection* section = PublicSection();
  return section ? quint32(varToInt64(section->Get(u"id")->GetValue())) : 0;
}

qint32 TPlayer::Index() const
{
  const TConfigSection* section = PublicSection();
  return section ? varToInteger(section->Get(u"index")->GetValue()) : -1;
}

qint32 TPlayer::realIndex() const
{
  return fOwner ? fOwner->realIndexOf(this) : -1;
}

qint32 TPlayer::Team() const
{
  // "team" is added after the script's own player parameters, whose preparation may ask first.
  const TConfigSection* section = PublicSection();
  const TConfigParam* team = section ? section->find(u"team") : nullptr;
  return team ? varToInteger(team->GetValue()) : 0;
}

QString TPlayer::Name() const
{
  if (!PublicSection() || !fOwner)
    return QString();
  // The room screen's language, so that its constants count; the global one without a screen.
  TCustomLang* lang = GlobalLang;
  if (IRoomHost* host = fOwner->Interf())
    if (auto* screen = cachedCast<TCustomInterf>(host->HostObject()); screen && screen->Lang())
      lang = screen->Lang();
  // The pronoun is picked by grammatical form: a local player of gender 1 asks for form 1 + 4 = 5.
  // With no language at all, the key itself serves as the name.
  if (isMe())
    return lang ? lang->get(kPersonalPronoun.toString(), qint8(genderIndex()), false) : kPersonalPronoun.toString();
  const QString name = varToStr(publicParam(u"name")->GetValue());
  return lang ? lang->translit(name) : name;
}

qint32 TPlayer::genderIndex() const
{
  if (!PublicSection())
    return 0;
  const qint32 gender = varToInteger(publicParam(u"gender")->GetValue());
  return isMe() ? gender + kSecondPerson : gender;
}

qint32 TPlayer::teamGender() const
{
  // The plural form of the language's gender forms.
  constexpr qint32 kPlural = 3;
  if (fOwner && PublicSection() && playsInTeams() && Team() > 0)
    return kPlural;
  return genderIndex();
}

TPlayer* TPlayer::teamPlayer() const
{
  if (!fOwner || !PublicSection())
    return nullptr;
  // Team numbers start at 1 but the look-up counts from 0, so team 2 asks for index 1. If no
  // player is found there, the player stands for itself.
  const qint32 team = Team();
  if (playsInTeams() && team > 0)
    if (TPlayer* first = fOwner->playerByTeamIndex(team - 1))
      return first;
  return const_cast<TPlayer*>(this);
}

// --- States ---

bool TPlayer::isMe() const
{
  const TConfigSection* section = PublicSection();
  if (!fOwner || !section)
    return false;
  // The local player is the first player with the room user's ID: a player with another ID is
  // not him, and the walk over the players is needed only when the IDs agree.
  IRoomHost* host = fOwner->Interf();
  const TUser* me = host ? host->RoomUser() : nullptr;
  if (!me)
    return false;
  // A section without an "id" parameter is not ruled out here; the comparison with myPlayer then
  // decides alone.
  if (const TConfigParam* id = section->find(u"id"); id && quint32(varToInt64(id->GetValue())) != me->ID())
    return false;
  return fOwner->myPlayer() == this;
}

bool TPlayer::isBot() const
{
  // ID() answers 0 both for a bot and for a player without a section, so the section is tested
  // here too; otherwise a script's own player would pass for a bot.
  const TConfigSection* section = PublicSection();
  return section && quint32(varToInt64(section->Get(u"id")->GetValue())) == 0;
}

bool TPlayer::isLoser() const
{
  return publicBool(u"loss");
}

bool TPlayer::isWinner() const
{
  return publicBool(u"winn");
}

bool TPlayer::isDraw() const
{
  return publicBool(u"draw");
}

bool TPlayer::isSuspend() const
{
  if (!fOwner || !PublicSection())
    return false;
  // A configuration without the seat count has no seat in play.
  const TConfigSection* custom = fOwner->findSection(u"c__");
  const TConfigParam* count = custom ? custom->find(u"countplayers") : nullptr;
  // Seats count from 0, so with a countplayers of 3 the seats 0, 1 and 2 are in play and seat 3 is
  // the first suspended one.
  return !count || Index() >= varToInteger(count->GetValue());
}

bool TPlayer::isPresent() const
{
  if (!fOwner || !PublicSection())
    return false;
  // A bot has no user behind its id 0, so it is answered before the room control is asked; without
  // a control, a human counts as absent.
  if (isBot())
    return true;
  const IGameRoomControl* control = fOwner->GameControl();
  return control && control->findUserByID(ID()) != nullptr;
}

// --- The hurry word ---

quint32 TPlayer::hurryWord() const
{
  return PublicSection() ? quint32(varToInt64(publicParam(u"hurry")->GetValue())) : 0;
}

void TPlayer::setHurry(qint32 aHurriesLeft, qint32 aCounter)
{
  if (!PublicSection())
    return;
  // For 3 hurries left and a counter of 5 the word is (5 << 4) | 3 = 83. Values too wide wrap
  // instead of stopping at the limit: a counter of 256 is stored as 0, and so are 16 hurries. The
  // whole word is replaced, so bits above the two fields become 0.
  const quint32 word =
      ((quint32(aCounter) & kHurryCounterMask) << kHurryCounterShift) | (quint32(aHurriesLeft) & kHurriesLeftMask);
  publicParam(u"hurry")->SetValue(TVariant(word));
}

// --- Text ---

QString TPlayer::paramsText(qint32 aMode) const
{
  const TConfigSection* section = PublicSection();
  if (!section)
    return QString();
  QStringList texts;
  QString previous; // the previous text as formatted, before its shared words were cut
  for (qsizetype i = 0; i < section->Count(); ++i) {
    const TConfigParam* param = section->paramAt(i);
    if (!param->Visible() || !param->onFormatValue)
      continue;
    const QString text = trimText(param->formattedValue(qint16(aMode)));
    // An empty text leaves previous untouched, so the next text is compared with the last one that
    // was really added.
    if (text.isEmpty())
      continue;
    texts << (previous.isEmpty() ? text : trimCoinLeft(text, previous));
    previous = text;
  }
  return texts.join(PunctuationForParams() ? u", "_s : u" "_s);
}

// --- Operations ---

bool TPlayer::leavePlay()
{
  // c keeps the old seat count for the whole method, although the parameter is lowered below; the
  // seat comparisons and the player's new seat depend on the old value.
  const qint64 c = ownerInt(u"c__", u"countplayers");
  const qint32 s = Index();
  if (c <= 0 || s >= c)
    return false;
  // The seat count first: the suspension report then runs after the seats have moved.
  setOwnerInt(u"c__", u"countplayers", c - 1);
  // With c = 4 and s = 1, the players at seats 2 and 3 move to 1 and 2, and this player takes seat
  // 3, the first one outside the new count of 3. Seats from 4 up belong to players already
  // suspended and stay. Seats that were distinct before are distinct again after the last write.
  for (qint32 i = 0; i < fOwner->PlayerCount(); ++i) {
    TPlayer* other = fOwner->PlayerByRealIndex(i);
    if (other == this)
      continue;
    const qint32 seat = other->Index();
    if (seat > s && seat < c)
      other->setSeat(seat - 1);
  }
  setSeat(qint32(c - 1));
  return true;
}

template <class Member, class Mark> bool TPlayer::forTeam(Member aMember, Mark aMark)
{
  const qint32 team = Team();
  bool result = true;
  // The walk goes by list position and not by seat, because aMember renumbers the seats while it
  // runs. This player is met in the list like any other member.
  for (qint32 i = 0; i < fOwner->PlayerCount(); ++i) {
    TPlayer* member = fOwner->PlayerByRealIndex(i);
    if (member->Team() != team || member->isLoser() || member->isWinner())
      continue;
    // The marking does not look at result, so members already out of play are still marked after
    // another member has failed to leave.
    if (member->isSuspend())
      aMark(*member);
    else
      // Once one member could not leave play, the members after it are left as they are.
      result = result && aMember(*member);
  }
  return result;
}

bool TPlayer::suspend(bool aLoss, bool aWithTeam)
{
  if (!fOwner || !PublicSection())
    return false;
  // Each member is suspended with aWithTeam false, which keeps the call from starting the team
  // walk again.
  if (aWithTeam && playsInTeams())
    return forTeam([aLoss](TPlayer& member) { return member.suspend(aLoss, false); },
                   [aLoss](TPlayer& member) {
                     if (aLoss)
                       member.setPublicBool(u"loss", true);
                   });
  // The mark is written before leavePlay, so it already holds when the seat count changes, and it
  // stays even if leavePlay answers false.
  if (aLoss && !isWinner())
    setPublicBool(u"loss", true);
  return leavePlay();
}

bool TPlayer::winner(bool aWithTeam)
{
  if (!fOwner || !PublicSection())
    return false;
  if (aWithTeam && playsInTeams())
    return forTeam([](TPlayer& member) { return member.winner(false); },
                   [](TPlayer& member) { member.setPublicBool(u"winn", true); });
  // A loser is not marked winner, yet still goes on to leavePlay; the result tells only whether
  // the player left play, not whether the mark was set.
  if (!isLoser())
    setPublicBool(u"winn", true);
  return leavePlay();
}

bool TPlayer::restore(qint32 aIndex)
{
  if (!fOwner || !PublicSection() || isLoser() || isWinner())
    return false;
  // A player missing from the owner's list gets -1 here as well, and the range check below then
  // sends it to the last seat in play.
  if (aIndex < 0)
    aIndex = realIndex();
  const qint64 c = ownerInt(u"c__", u"countplayers");
  const qint32 s = Index();
  // i__.countplayers is the total number of seats: when all of them are in play there is nobody to
  // restore, and a seat below c means this player is playing already.
  if (c >= ownerInt(u"i__", u"countplayers") || s < c)
    return false;
  setOwnerInt(u"c__", u"countplayers", c + 1);
  // c is the old count, so seat c is the last one in play after the increase and the highest that
  // may be asked for.
  if (aIndex < 0 || aIndex > c)
    aIndex = qint32(c);
  // With c = 2, s = 3 and aIndex = 1, the players at seats 1 and 2 move to 2 and 3, and this
  // player takes seat 1. The count is now 3, so the one moved from seat 2 to 3 is still suspended.
  // Seats above s do not change, as the gap left at s takes up the shift.
  for (qint32 i = 0; i < fOwner->PlayerCount(); ++i) {
    TPlayer* other = fOwner->PlayerByRealIndex(i);
    if (other == this)
      continue;
    const qint32 seat = other->Index();
    if (seat >= aIndex && seat < s)
      other->setSeat(seat + 1);
  }
  setSeat(aIndex);
  return true;
}

bool TPlayer::makebot(bool aLoss)
{
  if (!fOwner || !PublicSection() || isBot() || isLoser() || isWinner())
    return false;
  if (aLoss)
    setPublicBool(u"loss", true);
  // Only the id changes: the seat, the team and the other parameters stay, and the bot remains in
  // play even when aLoss has marked it a loser.
  publicParam(u"id")->SetValue(TVariant(quint32(0)));
  return true;
}

bool TPlayer::giveup()
{
  if (!fOwner || !PublicSection() || isLoser() || isWinner())
    return false;
  // The parameter holds a list position counted from 1, so the first player stores 1. It has room
  // for one player: a later call by another one replaces the value, while a repeated call by the
  // same one writes nothing and answers false.
  const qint32 mine = realIndex() + 1;
  if (mine == ownerInt(u"c__", u"giveup"))
    return false;
  setOwnerInt(u"c__", u"giveup", mine);
  if (fOwner->isServer())
    if (IRoomConfigControl* control = fOwner->Control())
      control->updateLastSynch(true, false);
  return true;
}
