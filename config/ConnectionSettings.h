// TConnectionSettings: the general settings that the download threads read, published to them
// as an immutable copy whenever they change, and the rewrite of the service's address by IP.
#pragma once

#include <QString>

#include <memory>

class TConfigManager;

struct TConnectionSettings {
  bool connectViaIp = false;
  QString ip; // trimmed

  // The copy in force; never null (all off before the first publication). Any thread.
  static std::shared_ptr<const TConnectionSettings> current();
  // Publishes a copy of init.connect_via_ip and init.ip of the general settings (main thread).
  static void publish(const TConfigManager& conf);
  // Publishes the given settings (tests and shut-down).
  static void publish(const TConnectionSettings& settings);
};

// The URL with every "https://<service domain>" (exact case) replaced by "https://<ip>" when the
// published settings ask to connect by IP and the IP is not empty; else the URL. Any thread.
QString replaceHostByIP(const QString& url);
