// The text processor: placeholders, references, gender prefixes, the selection tables and the
// plural rules.
#include "lang/TextProcessor.h"

#include "core/Exception.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A language of a few texts; records the gender of each plain lookup.
class TFakeResolver : public ITextResolver {
public:
  QHash<QString, QString> texts;
  TDeclension rule = TDeclension::russian;
  QStringList lookups; // "key/gender"

  QString resolveLookup(const QString& key, qint8 gender, int depth) override
  {
    lookups.append(u"%1/%2"_s.arg(key).arg(gender));
    const auto it = texts.constFind(key);
    return it == texts.cend() ? key : processLangText(*it, gender, this, depth);
  }
  QString resolveGet(const QString& key, qint8 gender, int depth) override
  {
    return chooseAlternatives(resolveLookup(key, gender, depth), gender, false, rule);
  }
  QString resolveGetNum(const QString& key, qint8 gender, qint32 number, int depth) override
  {
    QString text = resolveLookup(key, gender, depth);
    const qint32 form = pluralForm(text, gender, number, rule);
    return chooseAlternatives(text, form, true, rule);
  }
  QString languageTitle(const QString& code) const override
  {
    if (code.isEmpty() || code == u"en")
      return u"English"_s;
    return code == u"ru" ? u"Русский"_s : QString();
  }
  TDeclension declension() const override { return rule; }
};

} // namespace

TEST(TextProcessor, PlaceholdersAndReferences)
{
  TFakeResolver lang;
  lang.texts = {{u"name"_s, u"Ann"_s},
                {u"hours"_s, u"{d} hour[s]"_s},
                {u"pron"_s, u"[he|she|it|they]"_s},
                {u"empty"_s, QString()}};
  lang.rule = TDeclension::english;
  const std::pair<QString, QString> cases[] = {
      {u"  {s} and {S}, {d} or {D}  "_s, u"%s and %s, %d or %d"_s},
      {u"a\\nb"_s, u"a\n\rb"_s},
      {u"{l} / {l:ru} / [{l:xx}]"_s, u"English / Русский / []"_s},
      {u"Hi {name}!"_s, u"Hi Ann!"_s},
      {u"{missing} {name}"_s, u"missing Ann"_s},
      {u"{empty}{name}"_s, u"Ann"_s},
      {u"{} {name"_s, u"{} {name"_s},
      {u"{hours:1} {hours:5}"_s, u"1 hour 5 hours"_s},
      {u"{pron:f} {pron:P} {pron:plural}"_s, u"she [he|she|it|they] they"_s},
      // Inserted text is not scanned again.
      {u"{l:{name}}"_s, u"}"_s},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(processLangText(in, 0, &lang), out) << in.toStdString();
  // Without a language only placeholders and line breaks are handled.
  EXPECT_EQ(processLangText(u" {name} {s}\\n"_s, 0, nullptr), u"{name} %s\n\r"_s);
}

TEST(TextProcessor, GenderReferenceSwitchesTheRestOfTheText)
{
  TFakeResolver lang;
  processLangText(u"{a} {b:f} {c} {d:2} {e}"_s, 0, &lang);
  EXPECT_EQ(lang.lookups, (QStringList{u"a/0"_s, u"b/1"_s, u"c/1"_s, u"d/1"_s, u"e/1"_s}));
}

TEST(TextProcessor, NumberReferenceNeedsPlainDigits)
{
  TFakeResolver lang;
  EXPECT_THROW(processLangText(u"{x:١٢}"_s, 0, &lang), EConvertError);
  EXPECT_THROW(processLangText(u"{x:99999999999}"_s, 0, &lang), EConvertError);
}

TEST(TextProcessor, SelfReferenceStopsAtTheDepthBound)
{
  TFakeResolver lang;
  lang.texts = {{u"loop"_s, u"x{loop}"_s}, {u"ping"_s, u"{pong}"_s}, {u"pong"_s, u"{ping:f}"_s}};
  EXPECT_EQ(processLangText(u"{loop}"_s, 0, &lang), QString(kMaxTextDepth, u'x') + u"loop"_s);
  EXPECT_EQ(processLangText(u"{ping}"_s, 0, &lang), u"ping"_s);
  // References that multiply stop at the budget of one text instead of running for 3^16 lookups.
  lang.texts = {{u"tri"_s, u"{tri}{tri}{tri}"_s}};
  lang.lookups.clear();
  const QString text = processLangText(u"{tri} {tri}"_s, 0, &lang);
  EXPECT_EQ(lang.lookups.size(), kMaxTextReferences);
  EXPECT_TRUE(text.endsWith(u" tri"_s));
}

TEST(TextProcessor, GenderPrefix)
{
  struct TCase {
    QString in;
    qint8 gender;
    qint8 result;
    QString text;
  };
  const TCase cases[] = {
      {u"  ^f text"_s, 0, 1, u" text"_s},
      {u"^F"_s, 4, 5, QString()},
      {u"^p x"_s, 1, 3, u" x"_s},
      {u"^n"_s, 0, 2, QString()},
      {u"^m"_s, 3, 0, QString()},
      {u" ^x text "_s, 2, 2, u" ^x text "_s},
      {u"^"_s, 1, 1, u"^"_s},
      {u"a^f"_s, 0, 0, u"a^f"_s},
  };
  for (const TCase& c : cases) {
    QString text = c.in;
    EXPECT_EQ(applyGenderPrefix(text, c.gender), c.result) << c.in.toStdString();
    EXPECT_EQ(text, c.text) << c.in.toStdString();
    EXPECT_EQ(checkgender(c.in, c.gender), c.result);
  }
}

// Every row of the gender table: for b alternatives "a0|a1|...", the choice for genders 0 to 3
// and for the second person (4 to 7); "-" is the empty text.
TEST(TextProcessor, GenderSelectionTable)
{
  const std::pair<int, const char*> rows[] = {
      {0, "--------"},
      {1, "000-----"},
      {2, "00011111"},
      {3, "01220122"},
      {4, "01233333"},
      {5, "01234444"},
      {6, "01223455"},
      {7, "0123456-"},
      {8, "01234567"},
      {9, "01230123"},
  };
  for (const auto& [b, expected] : rows) {
    QStringList alts;
    for (int i = 0; i < b; ++i)
      alts.append(u"a%1"_s.arg(i));
    const QString text = u"<["_s + alts.join(u'|') + u"]>"_s;
    for (int g = 0; g < 8; ++g) {
      const QString want = expected[g] == '-' ? u"<>"_s : u"<a%1>"_s.arg(QChar::fromLatin1(expected[g]));
      EXPECT_EQ(chooseAlternatives(text, g, false, TDeclension::russian), want) << "b=" << b << " g=" << g;
    }
  }
  // Gender 8 has no second-person bit: the ninth alternative of nine.
  EXPECT_EQ(chooseAlternatives(u"[0|1|2|3|4|5|6|7|8]"_s, 8, false, TDeclension::russian), u"8"_s);
  // A negative gender in gender mode: -1 is 0 turned to 2 (with other than two alternatives).
  EXPECT_EQ(chooseAlternatives(u"[a|b|c]"_s, -1, false, TDeclension::russian), u"c"_s);
  EXPECT_EQ(chooseAlternatives(u"[a|b]"_s, -1, false, TDeclension::russian), u"a"_s);
}

TEST(TextProcessor, GroupsAreChosenEverywhereAndInTurn)
{
  const auto choose = [](const QString& text, qint32 g) {
    return chooseAlternatives(text, g, false, TDeclension::english);
  };
  EXPECT_EQ(choose(u"[his|her|their|your] book, [his|her|their|your] pen"_s, 1), u"her book, her pen"_s);
  EXPECT_EQ(choose(u"[a|b] [x|y|z]"_s, 2), u"a z"_s);
  EXPECT_EQ(choose(u"[his|her|their|your]"_s, 4), u"your"_s);
  EXPECT_EQ(choose(u"[a|] [|] [a"_s, 1), u"a  [a"_s);
  EXPECT_EQ(choose(u"x[]y[]z"_s, 0), u"xyz"_s);
  EXPECT_EQ(choose(u"[a||c] [a||c]"_s, 1), u" "_s);
  EXPECT_EQ(choose(u"]x[a|b"_s, 1), u"]x[a|b"_s);
  // A "[" that starts no copy of the group is left, and the copies after it are replaced.
  EXPECT_EQ(choose(u"[a|b] [a|b [a|b]"_s, 1), u"a [a|b a"_s);
  EXPECT_EQ(choose(u"[[x][[x]]"_s, 0), u"x[x"_s);
}

TEST(TextProcessor, RussianPluralForms)
{
  struct TCase {
    qint32 n;
    const char* three; // "[a|b|c]", any gender
    const char* twoM;  // "[a|b]" with gender 0: endings of few and many
    const char* twoF;  // "[a|b]" with gender 1: endings of one and few
    const char* hours; // "{d} час[а|ов] назад"
  };
  const TCase cases[] = {
      {1, "a", "", "a", "1 час назад"},
      {2, "b", "a", "b", "2 часа назад"},
      {5, "c", "b", "", "5 часов назад"},
      {11, "c", "b", "", "11 часов назад"},
      {12, "c", "b", "", "12 часов назад"},
      {21, "a", "", "a", "21 час назад"},
      {22, "b", "a", "b", "22 часа назад"},
      {101, "a", "", "a", "101 час назад"},
      {112, "c", "b", "", "112 часов назад"},
      {0, "c", "b", "", "0 часов назад"},
      {-3, "b", "a", "b", "-3 часа назад"},
  };
  TFakeResolver lang;
  for (const TCase& c : cases) {
    for (qint8 g : {qint8(0), qint8(1), qint8(4)})
      EXPECT_EQ(genderNum(u"[a|b|c]"_s, g, c.n, &lang), QString::fromUtf8(c.three)) << c.n;
    EXPECT_EQ(genderNum(u"[a|b]"_s, 0, c.n, &lang), QString::fromUtf8(c.twoM)) << c.n;
    EXPECT_EQ(genderNum(u"[a|b]"_s, 1, c.n, &lang), QString::fromUtf8(c.twoF)) << c.n;
    EXPECT_EQ(genderNum(u"{d} час[а|ов] назад"_s, 0, c.n, &lang), QString::fromUtf8(c.hours)) << c.n;
  }
  // The absolute value is taken in 64 bits: the smallest integer is "many", not a crash.
  QString text = u"%d"_s;
  EXPECT_EQ(pluralForm(text, 0, std::numeric_limits<qint32>::min(), TDeclension::russian), 2);
  EXPECT_EQ(text, u"-2147483648"_s);
}

TEST(TextProcessor, EnglishAndArabicPluralForms)
{
  TFakeResolver lang;
  lang.rule = TDeclension::english;
  const std::pair<qint32, const char*> english[] = {
      {1, "1 second"}, {0, "0 seconds"}, {2, "2 seconds"}, {21, "21 seconds"}};
  for (const auto& [n, out] : english) {
    EXPECT_EQ(genderNum(u"{d} second[s]"_s, 0, n, &lang), QString::fromUtf8(out));
    EXPECT_EQ(genderNum(u"[one|other]"_s, 1, n, &lang), n == 1 ? u"one"_s : u"other"_s);
  }
  lang.rule = TDeclension::arabic;
  const std::tuple<qint32, qint32, const char*> arabic[] = {
      {0, 0, "0 a"},
      {1, 0, "a"},
      {2, 1, "b"},
      {3, 2, "3 c"},
      {10, 2, "10 c"},
      {11, 0, "11 a"},
  };
  for (const auto& [n, form, out] : arabic) {
    QString text = u"%d [a|b|c]"_s;
    EXPECT_EQ(pluralForm(text, 0, n, TDeclension::arabic), form) << n;
    EXPECT_EQ(genderNum(u"{d} [a|b|c]"_s, 0, n, &lang), QString::fromUtf8(out)) << n;
  }
  // Without a blank after it only "%d" goes; two "%d" stay for the caller.
  EXPECT_EQ(genderNum(u"(%d)"_s, 0, 2, &lang), u"()"_s);
  EXPECT_EQ(genderNum(u"%d/%d"_s, 0, 5, &lang), u"%d/%d"_s);
}
