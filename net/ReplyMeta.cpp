// The reply meta lines: see ReplyMeta.h.
#include "net/ReplyMeta.h"

#include "appcore/CoreGlobals.h"
#include "appcore/CoreObjects.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/StrUtils.h"
#include "core/VariantUtils.h"

#include <QStringList>

#include <optional>

namespace {

struct TMetaLines {
  QStringList lines;

  // The value of the first line named `key` (without regard to case), trimmed; the line is
  // removed. std::nullopt when no line has that name.
  std::optional<QString> take(QStringView key)
  {
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString& line = lines[i];
      const qsizetype eq = line.indexOf(u'=');
      if (eq < 0 || QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) != 0)
        continue;
      QString value = trimText(line.mid(eq + 1));
      lines.removeAt(i);
      return value;
    }
    return std::nullopt;
  }
};

// The lines of a text split at CR LF, CR or LF; a final line break ends the last line.
QStringList splitLines(const QString& text)
{
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n')
      continue;
    lines += text.mid(start, i - start);
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines += text.mid(start);
  return lines;
}

// Keys whose lines are removed without effect.
constexpr const char16_t* kIgnoredAfterFrozen[] = {
    u"$wl$", u"$nf$", u"$np$", u"$nc$", u"$gf$", u"$fr$", u"$st$", u"$ou$"};

void applyUserRecord(const QString& value, IReplyMetaHost* host)
{
  if (!Me)
    return;
  const QString oldName = Me->Name();
  Me->Unserialize(value);
  if (host && host->clientOnline() && (Me->Name() != oldName || host->ownPresenceOffline()))
    host->ResendPresence();
}

void applyBetAllowed(bool allowed)
{
  MainScreenValues.betAllowed = allowed;
  if (Conf && Conf->sectionExists(u"games"))
    if (TConfigParam* param = Conf->get(u"games")->find(u"bet_allowed"))
      param->setVisible(allowed);
}

} // namespace

void StripReplyMeta(QString& text, bool saveToken, IReplyMetaHost* host)
{
  if (text.isEmpty())
    return;
  TMetaLines meta{splitLines(text)};
  // grep tag: ORDER META KEYS. Each key is read once, in this order.
  if (auto v = meta.take(u"$sc$"); v && saveToken && !v->isEmpty() && host)
    host->SaveLoginToken(*v);
  if (auto v = meta.take(u"$ve$"))
    Updater.version = *v;
  if (auto v = meta.take(u"$uu$"))
    Updater.url = *v;
  if (auto v = meta.take(u"$ns$"))
    Updater.NoSilent = *v == u"yes";
  if (auto v = meta.take(u"$us$"))
    if (const auto n = tryStrToInt(*v))
      Updater.size = quint32(*n);
  Updater.Exists = !Updater.url.isEmpty() && !Updater.version.isEmpty() && Updater.size != 0;
  if (auto v = meta.take(u"$ug$"))
    MainScreenValues.pendingRooms = *v;
  meta.take(u"$cg$");
  if (auto v = meta.take(u"$cn$"))
    MainScreenValues.unreadNotifications = strToIntDefault(*v, 0);
  if (auto v = meta.take(u"$ts$"))
    MainScreenValues.tsValue = strToIntDefault(*v, 0);
  if (auto v = meta.take(u"$fr$"))
    MainScreenValues.frozen = *v == u"1";
  for (const char16_t* key : kIgnoredAfterFrozen)
    meta.take(key);
  if (auto v = meta.take(u"$sx$"))
    if (const auto n = tryStrToInt(*v); n && Me)
      Me->SetGender(quint8(*n));
  if (auto v = meta.take(u"$au$"))
    ShareFriendLogins = v->isEmpty() ? QStringList() : v->split(u',');
  meta.take(u"$aa$");
  if (auto v = meta.take(u"$ip$"))
    MainScreenValues.clientAddress = *v;
  if (auto v = meta.take(u"$ba$"))
    applyBetAllowed(*v == u"1");
  if (auto v = meta.take(u"$fg$"))
    if (const auto n = tryStrToInt64(*v))
      MainScreenValues.gameFee = *n;
  if (auto v = meta.take(u"$ud$"))
    applyUserRecord(*v, host);
  text = trimText(meta.lines.join(u"\r\n"));
}
