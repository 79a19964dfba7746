// TUser: fields, bindings, blocked ids, events and the record's text form. See User.h.
#include "net/User.h"

#include "appcore/ParamValues.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Base64.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"

#include <QBuffer>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The platform a fresh user names: this build's platform text and build letter.
const QString& buildPlatform()
{
  static const QString platform = []() -> QString {
    try {
      const QByteArray shipped = serviceIniText();
      return serviceIniValue(shipped, u"service", u"platform_text")
             + serviceIniValue(shipped, u"service", u"build_letter");
    } catch (const Exception& e) {
      writeLog(u"No platform text for users: "_s + e.message());
      return QString();
    }
  }();
  return platform;
}

// Whether aId in decimal is the whole text or one of its comma-separated items.
bool idInText(quint32 aId, const QString& aText)
{
  const QString id = QString::number(aId);
  if (aText == id)
    return true;
  return aText.startsWith(id + u',') || aText.endsWith(u',' + id) || aText.contains(u',' + id + u',');
}

// The bytes of a stream string of text (Codecs.h): the length, and the flag and UTF-16LE
// text when not empty.
qsizetype streamStringSize(const QString& text)
{
  return 4 + (text.isEmpty() ? 0 : 1 + 2 * text.size());
}

// Writes the record's numbers into bytes sized for the whole record, in order.
class TRecordWriter {
public:
  explicit TRecordWriter(char* at) : fAt(at) {}
  template <typename T> void number(T value)
  {
    qToLittleEndian(value, fAt);
    fAt += sizeof(T);
  }
  // A count and the ids from the last to the first.
  void ids(const QList<quint32>& list)
  {
    number(quint32(list.size()));
    for (qsizetype i = list.size() - 1; i >= 0; --i)
      number(list[i]);
  }
  // n bytes that another writer fills.
  char* skip(qsizetype n)
  {
    char* at = fAt;
    fAt += n;
    return at;
  }

private:
  char* fAt;
};

// What a record's bytes hold, read without touching the user; each part is set when its
// bytes are all there. Reading ends at the first part that is not.
struct TRecordFields {
  std::optional<quint32> id, version;
  std::optional<quint8> extra, role, gender;
  const char* rating = nullptr;
  // The resources' counters as far as their length covers them, and whether the stream form
  // was read whole (length byte, counters, skipped bytes).
  std::array<quint16, TResources::kCounterCount> counters{};
  qint32 counterCount = 0;
  bool resourcesWhole = false;
  std::optional<quint16> rank;
  std::optional<quint32> growthRate;
  std::optional<QString> lang, platform, name;
  std::optional<bool> invisible;
  std::optional<QList<quint32>> blocked, blockers;
};

// Reads the record's parts in order. False when a text is longer than kMaxUserTextBytes:
// such a record is refused whole.
class TRecordReader {
public:
  explicit TRecordReader(const QByteArray& bytes) : fBytes(bytes) {}

  bool read(TRecordFields& r)
  {
    // 1.-5. The fixed numbers.
    if (!(number(r.id) && number(r.version) && number(r.extra) && number(r.role) && number(r.gender)))
      return true;
    // 6. The rating's 16 bytes.
    if (remaining() < TRating::kStreamBytes)
      return true;
    r.rating = fBytes.constData() + fPos;
    fPos += TRating::kStreamBytes;
    // 7. The resources: a length byte and the counters it covers.
    std::optional<quint8> length;
    if (!number(length))
      return true;
    for (qint32 k = 0; k<TResources::kCounterCount&& * length> 2 * k + 1; ++k) {
      std::optional<quint16> counter;
      if (!number(counter))
        return true;
      r.counters[size_t(r.counterCount++)] = *counter;
    }
    if (*length > TResources::kStreamLength) {
      const qsizetype skip = *length - TResources::kStreamLength;
      if (remaining() < skip)
        return true;
      fPos += skip;
    }
    r.resourcesWhole = true;
    // 8.-9.
    if (!(number(r.rank) && number(r.growthRate)))
      return true;
    // 10.-12. The texts.
    for (std::optional<QString>* text : {&r.lang, &r.platform, &r.name}) {
      const TTextState state = readText(*text);
      if (state == TTextState::TooLong)
        return false;
      if (state == TTextState::Short)
        return true;
    }
    // 13. The invisible byte.
    std::optional<quint8> invisible;
    if (!number(invisible))
      return true;
    r.invisible = *invisible == 1;
    // 14.-15. The id lists.
    readIds(r.blocked) && readIds(r.blockers);
    return true;
  }

private:
  enum class TTextState { Read, Short, TooLong };

  qsizetype remaining() const { return fBytes.size() - fPos; }

  template <typename T> bool number(std::optional<T>& into)
  {
    if (remaining() < qsizetype(sizeof(T)))
      return false;
    into = qFromLittleEndian<T>(fBytes.constData() + fPos);
    fPos += sizeof(T);
    return true;
  }

  // A stream string (readStrFromStream's form): its length is checked against the cap and
  // against the bytes that remain before anything is allocated.
  TTextState readText(std::optional<QString>& into)
  {
    std::optional<qint32> length;
    if (!number(length))
      return TTextState::Short;
    if (*length < 0 || *length > kMaxUserTextBytes)
      return TTextState::TooLong;
    if (*length == 0) {
      into = QString();
      return TTextState::Read;
    }
    if (remaining() < 1 + qsizetype(*length))
      return TTextState::Short;
    const bool utf16 = fBytes.at(fPos) != 0;
    into = streamStringBody(QByteArrayView(fBytes).sliced(fPos + 1, *length), utf16);
    fPos += 1 + qsizetype(*length);
    return TTextState::Read;
  }

  // A count and its ids, written from the last to the first; the count is checked against
  // the bytes that remain before the list is made.
  bool readIds(std::optional<QList<quint32>>& into)
  {
    std::optional<quint32> count;
    if (!number(count) || *count > quint64(remaining()) / sizeof(quint32))
      return false;
    QList<quint32> ids(qsizetype(count.value()));
    quint32* slot = ids.data() + ids.size();
    while (slot != ids.data()) {
      *--slot = qFromLittleEndian<quint32>(fBytes.constData() + fPos);
      fPos += sizeof(quint32);
    }
    into = std::move(ids);
    return true;
  }

  const QByteArray& fBytes;
  qsizetype fPos = 0;
};

} // namespace

TUser::TUser(bool aIsMe, const QString& aLang)
    : fRating(std::make_unique<TRating>()), fResources(std::make_unique<TResources>(this)), fIsMe(aIsMe)
{
  Clear();
  fLang = aLang;
  fPlatform = buildPlatform();
}

TUser::~TUser()
{
  destroyVoiceChannel();
}

void TUser::Clear()
{
  SetPrivateSection(nullptr);
  SetPublicSection(nullptr);
  fID = fVersion = fGrowthRate = 0;
  fRank = 0;
  fName.clear();
  fGender = 0;
  fRating->Clear();
  fResources->ValueToZero();
  fRole = ROLE_UNAUTHORIZE;
  fExtra = 0;
  fInvisible = false;
  fBlocked.clear();
  fBlockers.clear();
}

QString TUser::Name() const
{
  if (const TConfigParam* param = NameParam())
    return varToStr(param->GetValue());
  return fName;
}

qint32 TUser::ScriptGender() const
{
  if (const TConfigParam* param = GenderParam()) {
    const TVariant& value = param->GetValue();
    if (value.isInteger()) {
      const qint64 gender = varToInt64(value);
      if (gender >= 0 && gender <= 2)
        return qint32(gender);
    }
  }
  return fGender;
}

void TUser::SetRank(quint16 aValue)
{
  if (fRank == aValue)
    return;
  fRank = aValue;
  onRankChanged(this);
}

void TUser::InvisibleChanged()
{
  if (InvisibleChangedHandler)
    InvisibleChangedHandler(*this);
  onInvisibleChanged(this);
}

void TUser::SetPrivateSection(TConfigSection* aSection)
{
  fPrivate.reset(aSection);
  if (aSection)
    aSection->setUser(this);
}

void TUser::SetPublicSection(TConfigSection* aSection)
{
  fPublic.reset(aSection);
  if (aSection)
    aSection->setUser(this);
}

TConfigSection* TUser::PrivateSection() const
{
  return fPrivate.get();
}

TConfigSection* TUser::PublicSection() const
{
  return fPublic.get();
}

void TUser::SetNameParam(TConfigParam* aParam)
{
  fNameParam.reset(aParam);
}

void TUser::SetGenderParam(TConfigParam* aParam)
{
  fGenderParam.reset(aParam);
}

TConfigParam* TUser::NameParam() const
{
  return fNameParam.get();
}

TConfigParam* TUser::GenderParam() const
{
  return fGenderParam.get();
}

bool TUser::isDone() const
{
  const IUserRoomScreen* screen = fRoomScreen.get();
  return !screen || screen->isUserDone(*this);
}

bool TUser::isBlocked(const QString& aText) const
{
  return std::any_of(fBlocked.cbegin(), fBlocked.cend(), [&](quint32 id) { return id != fID && idInText(id, aText); });
}

bool TUser::isBlocker(const QString& aText) const
{
  return std::any_of(
      fBlockers.cbegin(), fBlockers.cend(), [&](quint32 id) { return id != fID && idInText(id, aText); });
}

bool TUser::addBlocked(quint32 aId)
{
  if (fBlocked.contains(aId))
    return false;
  fBlocked.append(aId);
  if (fOnBlocked)
    fOnBlocked(*this, aId, true);
  return true;
}

bool TUser::removeBlocked(quint32 aId)
{
  if (!fBlocked.removeOne(aId))
    return false;
  if (fOnBlocked)
    fOnBlocked(*this, aId, false);
  return true;
}

namespace {

QString refusal(const QString& aName)
{
  return u"No rights to change TUser.%1 property!"_s.arg(aName);
}

} // namespace

void TUser::WriteOnRatingChanged(TScriptFunc* aFunc)
{
  onRatingChanged.WriteScript(aFunc, refusal(u"onRatingChanged"_s));
}

void TUser::WriteOnRankChanged(TScriptFunc* aFunc)
{
  onRankChanged.WriteScript(aFunc, refusal(u"onRankChanged"_s));
}

void TUser::WriteNativeOnRatingChanged(TOwnedNotifyEvent::TCode aCode,
                                       const void* aReceiver,
                                       TOwnedNotifyEvent::THandler aHandler)
{
  onRatingChanged.WriteNative(aCode, aReceiver, std::move(aHandler), refusal(u"onRatingChanged"_s));
}

QByteArray TUser::SerializeBytes() const
{
  // The size is known beforehand: the numbers go straight into place, the texts through the
  // stream writer at their offset.
  constexpr qsizetype kFixedBytes = 4 + 4 + 1 + 1 + 1 + TRating::kStreamBytes + TResources::kStreamBytes + 2 + 4;
  const qsizetype textBytes = streamStringSize(fLang) + streamStringSize(fPlatform) + streamStringSize(fName);
  QByteArray out(kFixedBytes + textBytes + 1 + 4 * (2 + fBlocked.size() + fBlockers.size()), Qt::Uninitialized);
  TRecordWriter w(out.data());
  w.number(fID);
  w.number(fVersion);
  w.number(fExtra);
  w.number(fRole);
  w.number(fGender);
  fRating->WriteToBytes(w.skip(TRating::kStreamBytes));
  fResources->writeToBytes(w.skip(TResources::kStreamBytes));
  w.number(fRank);
  w.number(fGrowthRate);
  w.skip(textBytes);
  {
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(kFixedBytes);
    writeStrToStream(buffer, fLang);
    writeStrToStream(buffer, fPlatform);
    writeStrToStream(buffer, fName);
  }
  w.number(quint8(fInvisible ? 1 : 0));
  w.ids(fBlocked);
  w.ids(fBlockers);
  return out;
}

QString TUser::Serialize() const
{
  // Lines of 255 characters joined by CR, normalised and written with "%" for CR: Base64 has
  // no other line break and no blank to trim, so the lines are simply joined by "%".
  const QByteArray encoded = base64Encode(SerializeBytes(), TBase64LineBreak::None);
  QString text;
  text.reserve(encoded.size() + encoded.size() / kUserRecordLineLength);
  for (qsizetype at = 0; at < encoded.size(); at += kUserRecordLineLength) {
    if (at > 0)
      text += u'%';
    text += QLatin1StringView(encoded.constData() + at, std::min(kUserRecordLineLength, encoded.size() - at));
  }
  return text;
}

bool TUser::Unserialize(const QString& aData)
{
  // Every character outside the Base64 alphabet is skipped, so lines broken by "$" (as the
  // service sends them), "%", CR or LF decode alike.
  return UnserializeBytes(base64Decode(QStringView(aData)));
}

bool TUser::UnserializeBytes(const QByteArray& aBytes)
{
  // 1. Everything is read before anything changes, so a refused record changes nothing.
  TRecordFields r;
  if (!TRecordReader(aBytes).read(r))
    return false;
  // 2. The fields the record holds, in order.
  if (r.id)
    fID = *r.id;
  if (r.version)
    fVersion = *r.version;
  if (r.extra)
    fExtra = *r.extra;
  if (r.role)
    fRole = *r.role;
  if (r.gender)
    fGender = *r.gender;
  if (r.rating)
    fRating->ReadFromBytes(r.rating);
  for (qint32 k = 0; k < r.counterCount; ++k)
    fResources->Set(TResources::TCounter(k), r.counters[size_t(k)]);
  if (r.rank)
    fRank = *r.rank;
  if (r.growthRate)
    fGrowthRate = *r.growthRate;
  if (r.lang)
    fLang = std::move(*r.lang);
  if (r.platform)
    fPlatform = std::move(*r.platform);
  if (r.name)
    fName = std::move(*r.name);
  // 3. The invisible flag, with its event when it changes.
  if (r.invisible && *r.invisible != fInvisible) {
    fInvisible = *r.invisible;
    InvisibleChanged();
  }
  // 4. The id lists: the blocked ones reported against the previous list, in the order of
  //    each list; looked up in sets, so that a list of tens of thousands of ids is replaced in
  //    time linear in its length.
  if (r.blocked) {
    const QList<quint32> previous = std::exchange(fBlocked, std::move(*r.blocked));
    if (fOnBlocked) {
      const QList<quint32> now = fBlocked; // the callback may change the list
      const QSet<quint32> before(previous.cbegin(), previous.cend());
      const QSet<quint32> after(now.cbegin(), now.cend());
      for (const quint32 id : now)
        if (!before.contains(id))
          fOnBlocked(*this, id, true);
      for (const quint32 id : previous)
        if (!after.contains(id))
          fOnBlocked(*this, id, false);
    }
  }
  if (r.blockers)
    fBlockers = std::move(*r.blockers);
  return true;
}
