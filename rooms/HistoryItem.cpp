// THistoryItem: construction, the data of the kinds other than voice, and the captions.
//
// A caption is read in the room screen's language. The entry's user gives the gender form
// (ChatPanel.h GenderForm) and the name: "someone" without a user, "personal_pronoun" for the
// local user, else the user's name transliterated. Every caption but a text message's ends
// with an ellipsis.
#include "rooms/HistoryItem.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "net/Resources.h"
#include "net/User.h"
#include "rooms/ChatPanel.h"
#include "rooms/RoomInterf.h"

using namespace Qt::StringLiterals;

namespace {

// A local user of this Role or above (a developer or moderator) reads each joining user's
// language, client version and platform in its join entry.
constexpr quint8 kVersionRole = 4;
// A monthly count of invisible entries from which the entry no longer shows its number.
constexpr quint16 kUncountedCaps = 255;

const TConfigParam* publicParam(const TUser& u, QStringView aName)
{
  const TConfigSection* section = u.PublicSection();
  return section ? section->find(aName) : nullptr;
}

} // namespace

bool THistoryItem::ViewerOnly(const TUser& u)
{
  const TConfigParam* player = publicParam(u, u"player");
  return player && varToInteger(player->GetValue()) == 0;
}

bool THistoryItem::ChatOn(const TUser& u)
{
  const TConfigParam* chat = publicParam(u, u"chat");
  return !chat || varToBoolean(chat->GetValue());
}

THistoryItem::THistoryItem(TChatPanel* aPanel,
                           IControlScreen* aInterf,
                           THistoryKind aKind,
                           quint32 aUserID,
                           quint32 aToID,
                           const QString& aText,
                           bool aLast)
    : fPanel(aPanel), fInterf(aInterf), fKind(aKind), fUserID(aUserID), fToID(aToID), fComplete(aLast)
{
  setData(aText, aLast);
}

THistoryItem::~THistoryItem() = default;

TUser* THistoryItem::User() const
{
  return fPanel ? fPanel->getUser(fUserID) : nullptr;
}

void THistoryItem::setData(const QString& aText, bool aLast)
{
  if (fKind == THistoryKind::hkVoice)
    setVoiceData(aText, aLast);
  else
    fText = aText;
}

QString THistoryItem::getCaption() const
{
  const TChatPanel& panel = *fPanel;
  const TUser* u = User();
  const bool local = panel.IsLocal(u);
  const qint8 form = panel.GenderForm(u);
  const auto text = [&panel, form](const QString& aKey) { return panel.LangText(aKey, form); };
  QString name;
  if (!u)
    name = panel.LangText(u"someone"_s, 0);
  else if (local)
    name = text(u"personal_pronoun"_s);
  else
    name = panel.Translit(u->Name());

  QString caption;
  switch (fKind) {
  case THistoryKind::hkJoined: {
    caption = local ? panel.LangText(u"i_join"_s, qint8(u->Gender())) : name + u' ' + text(u"_app_user_Joins"_s);
    if (u && ViewerOnly(*u))
      caption += u' ' + panel.LangText(u"and"_s, 0) + u' ' + text(u"set_viewer_only"_s).toLower();
    if (u && !ChatOn(*u))
      caption += u' ' + text(u"and"_s) + u' ' + text(u"chat_off"_s).toLower();
    const TUser* me = panel.LocalUser();
    if (u && me && me->Role() >= kVersionRole && dynamic_cast<TCustomRoomInterf*>(fInterf))
      caption += u' ' + u->Lang() + u'.' + QString::number(u->Version() & 0xFF) + u'.' + u->Platform();
    break;
  }
  case THistoryKind::hkLeft:
    caption = local ? panel.LangText(u"i_leave"_s, qint8(u->Gender())) : name + u' ' + text(u"_app_user_leaves"_s);
    break;
  case THistoryKind::hkText:
    // A message is read as it was written.
    return name + u": "_s + fText;
  case THistoryKind::hkVoice: caption = name + u' ' + text(u"_app_user_voice_message"_s); break;
  case THistoryKind::hkViewerOnly:
    caption = name + u' ' + text(u && ViewerOnly(*u) ? u"set_viewer_only"_s : u"unset_viewer_only"_s);
    break;
  case THistoryKind::hkChat: caption = name + u' ' + text(!u || ChatOn(*u) ? u"chat_on"_s : u"chat_off"_s); break;
  case THistoryKind::hkInvisible:
    caption = name + u' ';
    if (!u || !u->Invisible()) {
      caption += text(u"cap_invisible_off"_s);
    } else {
      const quint16 caps = u->Resources().monthlyCaps();
      caption += text(u"cap_invisible_on"_s);
      if (caps < kUncountedCaps)
        caption += u" №"_s + QString::number(caps + 1);
    }
    break;
  default: caption = name; break;
  }
  return caption + kEllipsis;
}
