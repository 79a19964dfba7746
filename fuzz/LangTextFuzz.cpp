// Fuzz target of language texts and settings files. The input's lines "key=text" form a small
// language whose texts may refer to each other (cycles included); the whole input then runs
// through the text processor, the gender and number forms under every plural rule and the
// shipped transliteration tables, and is read as a settings file into a set of every kind.
// Only the system's own conversion error may escape; a settings text written from what was
// read must read back and write the same text again.
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/IniText.h"
#include "config/SettingsFile.h"
#include "core/Exception.h"
#include "lang/NameValueList.h"
#include "lang/TextProcessor.h"
#include "lang/Translit.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using enum TConfigParamType;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

class TFuzzLanguage : public ITextResolver {
public:
  TNameValueList texts;
  TDeclension rule = TDeclension::russian;

  QString resolveLookup(const QString& key, qint8 gender, int depth) override
  {
    const QString text = texts.value(key);
    return text.isEmpty() ? key : processLangText(text, gender, this, depth);
  }
  QString resolveGet(const QString& key, qint8 gender, int depth) override
  {
    return chooseAlternatives(resolveLookup(key, gender, depth), gender, false, rule);
  }
  QString resolveGetNum(const QString& key, qint8 gender, qint32 number, int depth) override
  {
    QString text = resolveLookup(key, gender, depth);
    return chooseAlternatives(text, pluralForm(text, gender, number, rule), true, rule);
  }
  QString languageTitle(const QString& code) const override { return code.isEmpty() ? QStringLiteral("X") : code; }
  TDeclension declension() const override { return rule; }
};

std::vector<TTranslitTable> shippedTables()
{
  std::vector<TTranslitTable> tables;
  for (const char* code : {"RU", "BE", "UK", "SR", "AR"}) {
    QFile file(QStringLiteral(":/content/lang/LANG_%1_LAT").arg(QLatin1StringView(code)));
    require(file.open(QIODevice::ReadOnly));
    tables.push_back(parseTranslitTable(QString::fromUtf8(file.readAll())));
  }
  return tables;
}

std::unique_ptr<TConfigManager> makeSet()
{
  auto set = std::make_unique<TConfigManager>(QStringLiteral("s"));
  TConfigSection* section = set->get(QStringLiteral("a"));
  section->addLocalParam(QStringLiteral("b"), cpBool, false, false);
  section->addLocalParam(QStringLiteral("i"), cpInt, 0, false);
  section->addLocalParam(QStringLiteral("u"), cpUint, quint32(0), false);
  section->addLocalParam(QStringLiteral("l"), cpInt64, qint64(0), false);
  section->addLocalParam(QStringLiteral("q"), cpUInt64, quint64(0), false);
  section->addLocalParam(QStringLiteral("f"), cpFloat, 0.0, false);
  section->addLocalParam(QStringLiteral("s"), cpStr, QString(), false);
  section->addLocalParam(QStringLiteral("w"), cpUStr, QString(), false);
  section->addLocalParam(QStringLiteral("d"), cpDynArr, TVariantDynArray(), false);
  for (const char* name : {"e", "t"}) {
    TConfigParam* p = section->addLocalParam(QString::fromLatin1(name), *name == 'e' ? cpEnum : cpSet, 0, false);
    for (const char* value : {"x", "y", "z"})
      p->addEnum(QString::fromLatin1(value));
  }
  return set;
}

QByteArray settingsText(TConfigManager& set)
{
  TIniText ini;
  TSettingsFile::SaveToIni(set, ini);
  return ini.toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = QString::fromUtf8(bytes);

  // 1. The text grammar over a language made of the input's own lines.
  TFuzzLanguage lang;
  lang.texts = TNameValueList::fromText(text);
  lang.texts.normalize();
  // The one-pass reading gives the same lines.
  const TNameValueList onePass = TNameValueList::normalizedFromText(text);
  if (onePass.text() != lang.texts.text())
    std::abort();
  for (TDeclension rule : {TDeclension::russian, TDeclension::english, TDeclension::arabic}) {
    lang.rule = rule;
    for (qint8 gender : {qint8(0), qint8(1), qint8(3), qint8(5), qint8(-2)}) {
      try {
        genderStr(text, gender, &lang);
        for (qint32 n : {0, 1, 2, 5, 11, 21, -2147483647 - 1})
          genderNum(text, gender, n, &lang);
      } catch (const EConvertError&) {
        // A number reference with digits outside 0-9 or beyond 32 bits.
      }
    }
  }

  // 2. Transliteration: characters outside the tables pass unchanged.
  static const std::vector<TTranslitTable> tables = shippedTables();
  const QString latin = translitAll(text, tables);
  // The tables in one pass agree with the tables in turn.
  static const TTranslitChain chain(tables);
  require(chain.apply(text) == latin);
  bool ascii = true;
  for (QChar ch : text)
    ascii = ascii && ch.unicode() < 0x80;
  require(!ascii || latin == text);

  // 3. Settings text: read, write, and the written text is a fixpoint.
  auto set = makeSet();
  TSettingsFile::LoadFromText(*set, bytes, false);
  const QByteArray written = settingsText(*set);
  auto again = makeSet();
  TSettingsFile::LoadFromText(*again, written, false);
  require(settingsText(*again) == written);
  return 0;
}
