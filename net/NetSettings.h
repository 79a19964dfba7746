// What the network code reads of the user's settings and the language texts. The settings
// and language libraries implement these; until then tests give fakes.
#pragma once

#include <QString>

// The user's settings as the network code sees them.
class TNetSettings {
public:
  virtual ~TNetSettings() = default;
  // The value of the setting `section.name`; '' when it is not set.
  virtual QString value(const QString& section, const QString& name) const = 0;
};

// The text lookup of the current language.
class TNetLanguage {
public:
  virtual ~TNetLanguage() = default;
  // The translated text of a language key; the key itself when there is none.
  virtual QString text(const QString& key) const = 0;
};
