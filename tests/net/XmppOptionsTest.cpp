// Service values of the XMPP client: shipped defaults, the user's overrides, and bad ports.
#include "net/XmppOptions.h"
#include "core/Exception.h"
#include "core/ServiceConfig.h"
#include "net/NetSettings.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Values sit in a map under "section.name", so service.domain answers for the pair service and
// domain; a name the test did not put in comes back as a null string.
class TMapSettings : public TNetSettings {
public:
  QMap<QString, QString> values;
  QString value(const QString& section, const QString& name) const override
  {
    return values.value(section + u'.' + name);
  }
};

TEST(XmppOptions, ShippedValuesDefaultToTheDomain)
{
  const TXmppOptions o = loadXmppOptions(nullptr);
  EXPECT_EQ(o.domain, u"vynd.net");
  EXPECT_EQ(o.port, 4333);
  EXPECT_EQ(o.probePort, 5222);
  EXPECT_EQ(o.tlsNames, QStringList{u"vynd.net"_qs});
  EXPECT_EQ(o.trustedSenders, QStringList{u"vynd.net"_qs});
  EXPECT_TRUE(o.caFile.isEmpty());
  EXPECT_EQ(o.platformText, u"win64");
  EXPECT_EQ(o.platformWord, u"wind");
  EXPECT_EQ(o.buildLetter, u"R");
  EXPECT_TRUE(o.salt.isEmpty());
  EXPECT_TRUE(o.tokenKey.isEmpty());
  EXPECT_TRUE(o.sharedLogin.isEmpty());
}

TEST(XmppOptions, SettingsOverrideAndListsSplit)
{
  TMapSettings settings;
  // The blanks around a.vynd.test and the comma at the end of tls_names must vanish: two names
  // come out, with no empty third. trusted_senders is left unset, so the check below sees its
  // fallback, which is the overridden domain and not the shipped one.
  settings.values = {{u"service.domain"_qs, u"vynd.test"_qs},
                     {u"service.xmpp_port"_qs, u"5999"_qs},
                     {u"service.tls_names"_qs, u" a.vynd.test , vynd.test,"_qs},
                     {u"service.ca_file"_qs, u"/tmp/ca.pem"_qs},
                     {u"service.salt"_qs, u"pepper"_qs},
                     {u"service.token_key"_qs, u"tag-key"_qs},
                     {u"service.shared_login"_qs, u"70000000000"_qs}};
  const TXmppOptions o = loadXmppOptions(&settings);
  EXPECT_EQ(o.domain, u"vynd.test");
  EXPECT_EQ(o.port, 5999);
  EXPECT_EQ(o.tlsNames, (QStringList{u"a.vynd.test"_qs, u"vynd.test"_qs}));
  EXPECT_EQ(o.trustedSenders, QStringList{u"vynd.test"_qs});
  EXPECT_EQ(o.caFile, u"/tmp/ca.pem");
  EXPECT_EQ(o.salt, u"pepper");
  EXPECT_EQ(o.tokenKey, u"tag-key");
  EXPECT_EQ(o.sharedLogin, u"70000000000");
}

TEST(XmppOptions, BadPortsAreRefused)
{
  // 0 and 65536 lie just outside the valid range of 1 to 65535, and 43x must not pass as 43.
  for (const char* port : {"0", "65536", "43x", "-1"}) {
    SCOPED_TRACE(port);
    EXPECT_THROW(xmppOptionsFromIni(QByteArray("[service]\ndomain=d\nxmpp_port=") + port, nullptr), Exception);
  }
}

} // namespace

// The service's reserved accounts: none as shipped, the user's settings first, and only the
// items that are user ids.
TEST(XmppOptions, ReservedUserIdsFromTheSettingsFirst)
{
  EXPECT_TRUE(serviceIdList(serviceValueOf(serviceIniText(), nullptr, u"reserved_user_ids"_qs)).isEmpty());
  TMapSettings settings;
  // 7, 4294967295 and 12 come through in the order given, while x, the empty item and -1 are
  // dropped without an error. 4294967295 is the largest quint32, so ids may use the full unsigned
  // range.
  settings.values = {{u"service.reserved_user_ids"_qs, u" 7, x,, 4294967295 ,-1, 12"_qs}};
  // The 3 in the text must not show up: the user's list replaces it and is not added to it.
  EXPECT_EQ(
      serviceIdList(serviceValueOf(QByteArray("[service]\nreserved_user_ids=3\n"), &settings, u"reserved_user_ids"_qs)),
      (QList<quint32>{7, 4294967295u, 12}));
  EXPECT_EQ(serviceIdList(
                serviceValueOf(QByteArray("[service]\nreserved_user_ids=3, 5\n"), nullptr, u"reserved_user_ids"_qs)),
            (QList<quint32>{3, 5}));
}
