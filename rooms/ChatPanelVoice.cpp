// The chat panel's voice entries: a received or own chunk decoded into the entry and its
// user's voice channel, the sender's place in the stereo field, and the replay of a whole
// message.
//
// Bounds (received data is untrusted): a chunk inflates to at most
// THistoryItem::kMaxChunkBytes, and one that would inflate further, or is damaged, is dropped
// with a log line before it reaches the channel or the entry; an entry keeps at most
// THistoryItem::kMaxVoiceBytes: of a chunk that does not fit only what fits is kept and
// played, and once full nothing more (a last flag still completes the message, so what was
// kept can be replayed).
#include "rooms/ChatPanel.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/ChatPanelVoice_p.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomInterf.h"

#include <QBuffer>
#include <QtEndian>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The general setting that spreads the senders' voices over the stereo field.
constexpr QStringView kVoicePanSetting = u"distribute_voice_pan";
// One 16-bit sample's full scale.
constexpr float kPcm16Scale = 32768.0f;

bool distributeVoicePan()
{
  TConfigParam* param = chat_voice::gamesSetting(kVoicePanSetting);
  return param && varToBoolean(param->GetValue());
}

// The chunk's audio inflated, at most THistoryItem::kMaxChunkBytes of it; nullopt (logged)
// when it inflates further or is damaged. "*" is an empty chunk.
std::optional<QByteArray> inflateChunk(const QString& aText, quint32 aUserID)
{
  QByteArray bytes;
  QBuffer stream(&bytes);
  stream.open(QIODevice::WriteOnly);
  try {
    decompressToStream(aText, stream, THistoryItem::kMaxChunkBytes);
  } catch (const EZDecompressionError& e) {
    writeLog(u"Voice chunk of user %1 dropped: %2 (at most %3 bytes a chunk)"_s.arg(aUserID)
                 .arg(e.message())
                 .arg(THistoryItem::kMaxChunkBytes));
    return std::nullopt;
  }
  return bytes;
}

// The sender's voice pan: 0, or, with games.distribute_voice_pan in a room screen, the sender's
// place among the visible members other than the local user, spread from -1 to 1. (The local
// user is not counted in the place either: counting it left the left edge unused and put one
// member beyond 1, where the pan is unset and the voice plays from the middle.)
void placeSender(TUser& aSender, TChatPanel& aPanel, IControlScreen* aScreen)
{
  aSender.SetPan(0);
  auto* room = dynamic_cast<TCustomRoomInterf*>(aScreen);
  TCustomRoomCtrl* control = room ? room->Control() : nullptr;
  if (!control || !distributeVoicePan())
    return;
  qint32 n = 0;
  qint32 i = -1;
  for (qint32 k = 0; k < control->countUsers(); ++k) {
    TUser* u = control->getUser(k);
    if (u == &aSender)
      i = n;
    if (!u->Invisible() && !aPanel.IsLocal(u))
      ++n;
  }
  if (n > 1 && i >= 0)
    aSender.SetPan(2.0 / double(n - 1) * double(i) - 1.0);
}

} // namespace

namespace chat_voice {

TConfigParam* gamesSetting(QStringView aName)
{
  if (!Conf || !Conf->sectionExists(kGamesSection.toString()))
    return nullptr;
  return Conf->get(kGamesSection.toString())->find(aName.toString());
}

QByteArray pcm16ToFloat(const QByteArray& aPcm16)
{
  const qsizetype samples = aPcm16.size() / 2;
  QByteArray floats(samples * qsizetype(sizeof(float)), Qt::Uninitialized);
  auto* out = reinterpret_cast<float*>(floats.data());
  const auto* in = reinterpret_cast<const uchar*>(aPcm16.constData());
  for (qsizetype i = 0; i < samples; ++i)
    out[i] = float(qFromLittleEndian<qint16>(in + 2 * i)) / kPcm16Scale;
  return floats;
}

void replay(TUser& aUser, const QByteArray& aPcm16)
{
  aUser.destroyVoiceChannel();
  if (aUser.pushVoiceData(pcm16ToFloat(aPcm16), true))
    aUser.playVoice(false);
}

} // namespace chat_voice

void THistoryItem::setVoiceData(const QString& aText, bool aLast)
{
  TUser* user = User();
  if (!user)
    return;
  // 1. The chunk decoded, or dropped with the entry unchanged.
  std::optional<QByteArray> chunk = inflateChunk(aText, fUserID);
  if (!chunk)
    return;
  fComplete = aLast;
  // 2. The entry takes what still fits and then stops growing.
  const qsizetype room = kMaxVoiceBytes - fData.size();
  if (chunk->size() > room) {
    if (room > 0)
      writeLog(u"Voice message of user %1 stops growing at %2 bytes"_s.arg(fUserID).arg(kMaxVoiceBytes));
    chunk->truncate(room);
  }
  // 3. Into the sender's channel; another user's voice is placed and plays on.
  const bool pushed = user->pushVoiceData(chat_voice::pcm16ToFloat(*chunk), aLast);
  if (pushed && !fPanel->IsLocal(user)) {
    placeSender(*user, *fPanel, fInterf);
    if (fPanel->chatActive())
      user->playVoice(false);
  }
  // 4. Kept for replay as it came.
  fData.append(*chunk);
}
