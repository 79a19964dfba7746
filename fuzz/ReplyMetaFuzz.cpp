// Fuzz target of the reply meta lines: any reply text is read with token saving on, against a
// local user, the general settings' bet parameter and a thread that is online. Nothing may
// raise; the text left is trimmed and the update offer's flag agrees with its fields.
#include "appcore/CoreGlobals.h"
#include "appcore/CoreObjects.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "net/ReplyMeta.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

class TFuzzHost : public IReplyMetaHost {
public:
  void SaveLoginToken(const QString&) override {}
  bool clientOnline() const override { return true; }
  bool ownPresenceOffline() const override { return false; }
  void ResendPresence() override {}
};

class TFuzzMe : public TCoreLocalUser {
public:
  void SetID(quint32) override {}
  quint32 ID() const override { return 0; }
  void SetVersion(quint32) override {}
  quint32 Version() const override { return 0; }
  void SetLang(const QString&) override {}
  QString Name() const override { return fName; }
  void SetGender(quint8) override {}
  quint8 Gender() const override { return 0; }
  void SetRole(quint8) override {}
  quint8 Role() const override { return 0; }
  bool Unserialize(const QString& value) override
  {
    fName = value.left(8);
    return true;
  }

private:
  QString fName;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static TConfigManager conf(QStringLiteral("app"));
  static TFuzzMe me;
  static TFuzzHost host;
  static const bool ready = [] {
    conf.get(u"games")->addLocalParam(QStringLiteral("bet_allowed"), TConfigParamType::cpBool, false, true);
    Conf = &conf;
    Me = &me;
    return true;
  }();
  (void)ready;
  QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  StripReplyMeta(text, true, &host);
  require(text.isEmpty() || (text.front() > u' ' && text.back() > u' '));
  require(Updater.Exists == (!Updater.url.isEmpty() && !Updater.version.isEmpty() && Updater.size != 0));
  return 0;
}
