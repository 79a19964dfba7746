// The service values the XMPP client works with: shipped in content/service.ini, each
// overridable by the user's setting of the same name in the section "service".
#pragma once

#include <QString>
#include <QStringList>

class TNetSettings;

struct TXmppOptions {
  // The service's XMPP domain: the address of custom requests.
  QString domain;
  // The TCP port of the service.
  quint16 port = 4333;
  // The port knocked at before each connection.
  quint16 probePort = 5222;
  // The names the server's certificate must carry (any one of them), checked however the
  // server is reached, by name or by address.
  QStringList tlsNames;
  // The addresses whose custom-request replies and pushes are accepted; a stanza without a
  // `from` comes from the server itself and is accepted too.
  QStringList trustedSenders;
  // A PEM file of trusted CAs instead of the system store (test services); '' for none.
  QString caFile;
  // The platform texts the sign-in sends: the platform text and the platform word.
  QString platformText;
  QString platformWord;
  // The sign-in's secrets, never logged: the password's salt and the key of the saved
  // sign-in tokens' tag; and the build letter of the version line requests carry.
  QString salt;
  QString tokenKey;
  QString buildLetter;
  // The shared account's login, which signs in while a user has no saved sign-in; '' for none.
  QString sharedLogin;
};

// The options from the shipped service values, with the user's overrides where `settings`
// is given and has them. Lists are comma-separated; tlsNames and trustedSenders default to
// the domain. Raises Exception when a port is not a number from 1 to 65535.
TXmppOptions loadXmppOptions(const TNetSettings* settings);

// The same from a given ini text (tests).
TXmppOptions xmppOptionsFromIni(const QByteArray& iniText, const TNetSettings* settings);

// One service value: the user's override in `settings`' [service] when set, else the value of
// the ini text's [service], trimmed.
QString serviceValueOf(const QByteArray& iniText, const TNetSettings* settings, const QString& key);
