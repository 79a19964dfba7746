// Service values of the XMPP client: see XmppOptions.h.
#include "net/XmppOptions.h"

#include "core/Exception.h"
#include "core/ServiceConfig.h"
#include "net/NetSettings.h"

namespace {

// A user's override wins over the ini text. It is trimmed first, so a blank one counts as not set
// and cannot empty a shipped value. With null `settings` only the ini text is read.
QString valueOf(const QByteArray& ini, const TNetSettings* settings, const QString& key)
{
  if (settings) {
    const QString override = settings->value(QStringLiteral("service"), key).trimmed();
    if (!override.isEmpty())
      return override;
  }
  return serviceIniValue(ini, u"service", key);
}

// An absent or empty value gives `fallback`; text that is present but is no valid port raises
// instead of falling back.
quint16 portOf(const QByteArray& ini, const TNetSettings* settings, const QString& key, quint16 fallback)
{
  const QString text = valueOf(ini, settings, key);
  if (text.isEmpty())
    return fallback;
  bool ok = false;
  const uint port = text.toUInt(&ok);
  // The range is checked while the number is still a uint: 70000 parses well, but the cast to
  // quint16 below would turn it into 4464.
  if (!ok || port == 0 || port > 65535)
    throw Exception(QStringLiteral("The service value %1 ('%2') is not a port number").arg(key, text));
  return quint16(port);
}

QStringList listOf(const QByteArray& ini, const TNetSettings* settings, const QString& key, const QString& fallback)
{
  QStringList list;
  // Blank items are skipped, so "a, ,b" gives a and b, and an empty value leaves the list empty
  // for the fallback.
  for (const QString& item : valueOf(ini, settings, key).split(u','))
    if (!item.trimmed().isEmpty())
      list += item.trimmed();
  if (list.isEmpty())
    list += fallback;
  return list;
}

} // namespace

TXmppOptions xmppOptionsFromIni(const QByteArray& iniText, const TNetSettings* settings)
{
  TXmppOptions o;
  o.domain = valueOf(iniText, settings, QStringLiteral("domain"));
  // The fallback is the member's own default from the struct, still untouched here.
  o.port = portOf(iniText, settings, QStringLiteral("xmpp_port"), o.port);
  o.probePort = portOf(iniText, settings, QStringLiteral("xmpp_probe_port"), o.probePort);
  // The domain must be read before both lists, as it is their fallback.
  o.tlsNames = listOf(iniText, settings, QStringLiteral("tls_names"), o.domain);
  o.trustedSenders = listOf(iniText, settings, QStringLiteral("trusted_senders"), o.domain);
  o.caFile = valueOf(iniText, settings, QStringLiteral("ca_file"));
  o.platformText = valueOf(iniText, settings, QStringLiteral("platform_text"));
  o.platformWord = valueOf(iniText, settings, QStringLiteral("platform_word"));
  o.salt = valueOf(iniText, settings, QStringLiteral("salt"));
  o.tokenKey = valueOf(iniText, settings, QStringLiteral("token_key"));
  o.buildLetter = valueOf(iniText, settings, QStringLiteral("build_letter"));
  o.sharedLogin = valueOf(iniText, settings, QStringLiteral("shared_login"));
  return o;
}

QString serviceValueOf(const QByteArray& iniText, const TNetSettings* settings, const QString& key)
{
  return valueOf(iniText, settings, key);
}

TXmppOptions loadXmppOptions(const TNetSettings* settings)
{
  return xmppOptionsFromIni(serviceIniText(), settings);
}
