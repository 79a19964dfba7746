// TConnectionSettings: publication of the connection settings to other threads.
#include "config/ConnectionSettings.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Passes the connection settings from the configuration to other threads through one atomic shared
// pointer. Publishing builds a complete new object and swaps it in; a reader keeps the object it
// loaded alive while using it, so it never sees one setting new and the other old.
std::atomic<std::shared_ptr<const TConnectionSettings>>& published()
{
  static std::atomic<std::shared_ptr<const TConnectionSettings>> settings{
      std::make_shared<const TConnectionSettings>()};
  return settings;
}

} // namespace

std::shared_ptr<const TConnectionSettings> TConnectionSettings::current()
{
  return published().load();
}

void TConnectionSettings::publish(const TConfigManager& conf)
{
  // Starts from the defaults, so an absent parameter publishes as off or empty and not as its
  // previously published value.
  TConnectionSettings settings;
  if (const TConfigSection* init = conf.findSection(u"init")) {
    if (const TConfigParam* via = init->find(u"connect_via_ip"))
      settings.connectViaIp = varToBoolean(via->GetValue());
    if (const TConfigParam* ip = init->find(u"ip"))
      settings.ip = varToStr(ip->GetValue()).trimmed();
  }
  publish(settings);
}

void TConnectionSettings::publish(const TConnectionSettings& settings)
{
  published().store(std::make_shared<const TConnectionSettings>(settings));
}

QString replaceHostByIP(const QString& url)
{
  // Loaded once, so that the test and the replacement use the same copy.
  const std::shared_ptr<const TConnectionSettings> settings = TConnectionSettings::current();
  if (!settings->connectViaIp || settings->ip.isEmpty())
    return url;
  QString result = url;
  return result.replace(u"https://"_s + serviceDomain(), u"https://"_s + settings->ip, Qt::CaseSensitive);
}
