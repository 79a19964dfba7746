// The default language: locale variables mapped to the language codes.
#include "lang/SystemLanguage.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The languages a system language maps to ("en" is the fallback of every other one).
const QSet<QString> kDefaultLanguages = {
    u"ar"_s, u"bg"_s, u"ca"_s, u"zh"_s, u"cs"_s, u"da"_s, u"de"_s, u"el"_s, u"es"_s, u"fi"_s, u"fr"_s, u"he"_s,
    u"hu"_s, u"is"_s, u"it"_s, u"ja"_s, u"ko"_s, u"nl"_s, u"no"_s, u"pl"_s, u"pt"_s, u"ro"_s, u"ru"_s, u"sr"_s,
    u"sk"_s, u"sq"_s, u"sv"_s, u"th"_s, u"tr"_s, u"ur"_s, u"id"_s, u"uk"_s, u"be"_s, u"sl"_s, u"et"_s, u"lv"_s,
    u"lt"_s, u"fa"_s, u"vi"_s, u"hy"_s, u"az"_s, u"eu"_s, u"mk"_s, u"af"_s, u"ka"_s, u"hi"_s, u"ms"_s, u"kk"_s,
    u"ky"_s, u"sw"_s, u"uz"_s, u"tt"_s, u"bn"_s, u"pa"_s, u"gu"_s, u"ta"_s, u"te"_s, u"kn"_s, u"ml"_s, u"mr"_s,
    u"su"_s, u"mn"_s, u"gl"_s, u"mi"_s, u"si"_s, u"ne"_s, u"en"_s,
};

} // namespace

QString systemLanguageCode(const std::function<QString(const char*)>& env)
{
  const auto read = [&](const char* name) { return env ? env(name) : QString::fromLocal8Bit(qgetenv(name)); };
  QString locale;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = read(name).section(u':', 0, 0).trimmed();
    if (!locale.isEmpty())
      break;
  }
  // "ll_CC.encoding@modifier": the language part.
  const QString language = locale.section(u'.', 0, 0).section(u'@', 0, 0).section(u'_', 0, 0).toLower();
  if (language == u"nb" || language == u"nn")
    return u"no"_s;
  return kDefaultLanguages.contains(language) ? language : u"en"_s;
}
