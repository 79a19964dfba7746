// TCustomLang: the text lookup, its gender and number forms, and the relative-time texts.
//
// Lookup order through a screen's TLang: the overlay entry of that screen, the screen's
// constants, the overlay entry of all screens ("app.<key>"), the loaded text of the key, that
// of "_app_" + key, a room screen's title for its own control name, the key itself. A found
// text passes the text processor and the transliteration.
#include "lang/CustomLang.h"

#include "lang/LangMissRecorder.h"
#include "lang/LangScreen.h"

#include "core/StrUtils.h"

#include <QVarLengthArray>

#include <cmath>

using namespace Qt::StringLiterals;

QString TCustomLang::lookup(const QString& aKey, qint8 aGender, ILangScreen* aScreen, int depth)
{
  // "a#b#c" is a + (b + c): folded from the right, without recursion.
  if (!aKey.contains(u'#'))
    return lookupOne(aKey, aGender, aScreen, depth);
  const QStringList parts = aKey.split(u'#');
  QString result = lookupOne(parts.back(), aGender, aScreen, depth);
  for (qsizetype i = parts.size() - 2; i >= 0; --i) {
    QString first = lookupOne(parts[i], aGender, aScreen, depth);
    const qsizetype at = first.indexOf(u"%s"_s);
    result = at >= 0 ? first.replace(at, 2, result) : first + u' ' + result;
  }
  return result;
}

QString TCustomLang::lookupOne(const QString& key, qint8 gender, ILangScreen* screen, int depth)
{
  TCustomLang* global = globalLang();
  const QString lk = lowerCase(trimText(key));
  const auto nonEmpty = [](const QString& text) { return text.trimmed(); };
  // 1. to 3. Overrides. A screen's object: the overlay entry of its screen and its constants
  // (resolved through this object, so with the screen), then the overlay entry of all screens.
  // The global object: the overlay entry of all screens, then the constants of a given screen.
  QString found;
  ITextResolver* processor = global;
  const bool screenObject = global != this;
  // An empty overlay (development overrides on, no entries) finds nothing: its keys are not built.
  const TNameValueList* overlay = global->fOverlay && !global->fOverlay->isEmpty() ? &*global->fOverlay : nullptr;
  if (screen && screenObject) {
    if (overlay)
      found = nonEmpty(overlay->value(screen->screenId() + u'.' + lk));
    if (found.isEmpty())
      found = nonEmpty(screen->constants().value(lk));
    if (!found.isEmpty())
      processor = this;
  }
  if (found.isEmpty() && overlay)
    found = nonEmpty(overlay->value(u"app."_s + lk));
  if (found.isEmpty() && screen && !screenObject)
    found = nonEmpty(screen->constants().value(lk));
  // 4. and 5. The loaded texts: the key exactly as passed, then with "_app_" in front.
  QString result;
  bool missed = false; // no text found for the key
  if (!found.isEmpty()) {
    result = translit(processLangText(found, gender, processor, depth));
  } else if (!global->fStrings) {
    result = key;
    missed = true;
  } else {
    // The key as value(key) lowers it: lk itself unless trimming changed the key. Lowering
    // goes code point by code point, so "_app_" + that is the lowered "_app_" + key.
    const QString keyLowered = trimmedView(key).size() == key.size() ? lk : lowerCase(key);
    QString text = global->fStrings->valueOfLowered(keyLowered);
    if (text.isEmpty()) {
      static constexpr QStringView kAppPrefix = u"_app_";
      QVarLengthArray<char16_t, 128> appKey;
      appKey.append(kAppPrefix.utf16(), kAppPrefix.size());
      appKey.append(reinterpret_cast<const char16_t*>(keyLowered.constData()), keyLowered.size());
      text = global->fStrings->valueOfLowered(QStringView(appKey.constData(), appKey.size()));
    }
    missed = text.isEmpty();
    result = translit(processLangText(text, gender, global, depth));
  }
  // 6. A room screen's own name stands for its title.
  if ((result.isEmpty() || result == key) && screen && screen->isRoomScreen()
      && lk == screen->controlName().toLower()) {
    result = screen->title();
    missed = false;
  }
  // 7. The key itself; a missed key is recorded for tests.
  if (result.isEmpty())
    missed = true;
  if (missed)
    TLangMissRecorder::record(key);
  return result.isEmpty() ? key : result;
}

QString TCustomLang::get(const QString& aKey, qint8 aGender, bool aNumberMode, int depth)
{
  if (ILangScreen* screen = langScreen()) {
    // A screen's object reads the gender prefix from the text.
    QString text = lookup(aKey, aGender, screen, depth);
    const qint8 gender = applyGenderPrefix(text, aGender);
    return chooseAlternatives(text, gender, aNumberMode, numberRule(aNumberMode));
  }
  // The global object reads it from the key.
  QString key = aKey;
  const qint8 gender = applyGenderPrefix(key, aGender);
  return chooseAlternatives(lookup(key, gender, nullptr, depth), gender, aNumberMode, numberRule(aNumberMode));
}

TDeclension TCustomLang::numberRule(bool numberMode) const
{
  // The choice by gender does not read the rule: the options need not be searched for it.
  return numberMode ? declension() : TDeclension::russian;
}

QString TCustomLang::getNum(const QString& aKey, qint8 aGender, qint32 aNumber, int depth)
{
  QString text = lookup(aKey, aGender, langScreen(), depth);
  const qint8 gender = applyGenderPrefix(text, aGender);
  const qint32 form = pluralForm(text, gender, aNumber, declension());
  // The text is looked up once more as a key (it comes back unchanged unless it is one), then
  // its alternatives are chosen by the number form. A text that is no key is no miss.
  TLangMissPause pause;
  return get(text, qint8(form), true, depth);
}

QString TCustomLang::getsrc(const QString& aKey)
{
  return lookup(aKey, 0, langScreen());
}

void TCustomLang::addconst(const QString& aName, const QString& aValue, ILangScreen* aScreen)
{
  ILangScreen* screen = langScreen() ? langScreen() : aScreen;
  if (screen)
    screen->constants().setValue(trimText(aName), trimText(aValue));
}

bool TCustomLang::exists(const QString& aKey, ILangScreen* aScreen)
{
  ILangScreen* screen = langScreen() ? langScreen() : aScreen;
  const QString lk = lowerCase(trimText(aKey));
  if (screen && screen->constants().contains(lk))
    return true;
  const std::optional<TNameValueList>& strings = globalLang()->fStrings;
  return strings && (strings->contains(lk) || strings->contains(u"_app_"_s + lk));
}

QString TCustomLang::resolveLookup(const QString& key, qint8 gender, int depth)
{
  return lookup(key, gender, langScreen(), depth);
}

QString TCustomLang::resolveGet(const QString& key, qint8 gender, int depth)
{
  return get(key, gender, false, depth);
}

QString TCustomLang::resolveGetNum(const QString& key, qint8 gender, qint32 number, int depth)
{
  return getNum(key, gender, number, depth);
}

QString TCustomLang::secondsago(quint32 aSeconds)
{
  // The first row that holds decides; plain rows are get(key, 0), number rows getNum.
  const quint64 s = aSeconds;
  const auto plain = [this](const char16_t* key) { return get(QString::fromUtf16(key), 0, false); };
  const auto number = [this](const char16_t* key, qint8 gender, quint64 n) {
    return getNum(QString::fromUtf16(key), gender, qint32(n));
  };
  if (s < 45)
    return plain(u"_app_time_just_now");
  if (s < 90)
    return plain(u"_app_time_about_a_minute_ago");
  const quint64 m = s / 60;
  if (m < 45)
    return number(u"_app_time_minute_ago", 1, m);
  if (m < 90)
    return plain(u"_app_time_about_an_hour_ago");
  const quint64 h = m / 60;
  if (h < 24)
    return number(u"_app_time_hours_ago", 0, h);
  if (h < 42)
    return plain(u"_app_time_a_day_ago");
  const quint64 d = quint64(roundHalfEven(double(h) / 24));
  if (d < 30)
    return number(u"_app_time_a_days_ago", 0, d);
  if (d < 45)
    return plain(u"_app_time_about_a_month_ago");
  if (d < 365)
    return number(u"_app_time_months_ago", 0, d / 30);
  if (d < 500)
    return plain(u"_app_time_about_a_year_ago");
  return number(u"_app_time_years_ago", 0, quint64(roundHalfEven(double(d) / 365)));
}
