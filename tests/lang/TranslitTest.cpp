// Transliteration: the shipped tables, the table text rules and the order of tables.
#include "lang/Translit.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TTranslitTable shippedTable(const char* code)
{
  QFile file(u":/content/lang/LANG_%1_LAT"_s.arg(QString::fromLatin1(code).toUpper()));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
  return parseTranslitTable(QString::fromUtf8(file.readAll()));
}

std::vector<TTranslitTable> shippedTables(std::initializer_list<const char*> codes)
{
  std::vector<TTranslitTable> tables;
  for (const char* code : codes)
    tables.push_back(shippedTable(code));
  return tables;
}

} // namespace

TEST(Translit, ShippedTablesHaveTheirLetterCounts)
{
  const std::pair<const char*, qsizetype> counts[] = {{"ru", 33}, {"be", 34}, {"uk", 33}, {"sr", 30}, {"ar", 43}};
  for (const auto& [code, count] : counts)
    EXPECT_EQ(shippedTable(code).count(), count) << code;
}

TEST(Translit, TablesApplyInOrder)
{
  struct TCase {
    std::initializer_list<const char*> tables;
    QString in;
    QString out;
  };
  const TCase cases[] = {
      // English loaded: the four Cyrillic tables; a capital is found through the upper-cased
      // alphabet and its replacement's first letter is upper-cased.
      {{"be", "uk", "sr", "ru"}, u"Щука"_s, u"Ŝuka"_s},
      {{"ru", "be", "uk", "sr"}, u"ЩИ щи"_s, u"ŜI ŝi"_s},
      {{"be", "uk", "sr", "ru"}, u"Ёлка"_s, u"Jolka"_s},
      {{"be", "uk", "sr", "ru"}, u"ЁЛКА"_s, u"JoLKA"_s},
      // A letter in two tables: the first table loaded decides.
      {{"ru", "be"}, u"хата"_s, u"hata"_s},
      {{"be", "ru"}, u"хата"_s, u"chata"_s},
      {{"sr", "ru"}, u"Љубљана"_s, u"Ljubljana"_s},
      {{"ar", "be", "uk", "sr", "ru"}, u"شمس ثلج"_s, u"shms thlj"_s},
      // The sukun's empty replacement removes the sign.
      {{"ar"}, u"بْ"_s, u"b"_s},
      // Latin letters, digits and punctuation pass unchanged.
      {{"be", "uk", "sr", "ru"}, u"Hello, World 42! ÀÉ"_s, u"Hello, World 42! ÀÉ"_s},
      {{}, u"Щука"_s, u"Щука"_s},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(translitAll(c.in, shippedTables(c.tables)), c.out) << c.in.toStdString();
}

TEST(Translit, OnlyOneLetterBeforeTheFirstEqualsCounts)
{
  const TTranslitTable table = parseTranslitTable(u"\uFEFFa=x\r\nbc=y\n=z\n =w\nd = e f \nnoequals\ne=\nf==g"_s);
  EXPECT_EQ(table.alphabet(), u"aef"_s);
  EXPECT_EQ(table.replacements(), (QStringList{u"x"_s, QString(), u"=g"_s}));
  EXPECT_EQ(table.apply(u"Abcdef"_s), u"Xbcd=g"_s);
}

// The table's range runs from its lowest to its highest letter, capitals included ("B" to
// "d" here): characters inside it that are no letter of the table, at its ends and just
// beyond them pass unchanged, and a text with no character in range comes back as it was.
TEST(Translit, CharactersInsideAndOutsideTheTableRange)
{
  const TTranslitTable table = parseTranslitTable(u"b=x\nd=yy\n"_s);
  EXPECT_EQ(table.apply(u"aAbBcCdDeE"_s), u"aAxXcCyyYyeE"_s);
  EXPECT_EQ(table.apply(u"A e~\u0442"_s), u"A e~\u0442"_s);
  EXPECT_EQ(TTranslitTable().apply(u"abc"_s), u"abc"_s);
}

TEST(Translit, OversizedDevelopmentTablesApplySafely)
{
  // More letters than a table holds: the letters past its limit are ignored.
  QString lines;
  for (int i = 0; i < 40000; ++i)
    lines += QChar(char16_t(0x4E00 + i)) + u"=x\n"_s;
  const TTranslitTable many = parseTranslitTable(lines);
  const QChar last(char16_t(0x4E00 + TTranslitTable::kMaxLetters - 1));
  const QChar beyond(char16_t(0x4E00 + TTranslitTable::kMaxLetters));
  EXPECT_EQ(many.count(), TTranslitTable::kMaxLetters);
  EXPECT_EQ(many.apply(QString(last) + beyond), u"x"_s + beyond);

  // A long replacement in a long text takes only the room it needs.
  const TTranslitTable wide = parseTranslitTable(u"a="_s + QString(100000, u'b'));
  const QString text = QString(1000000, u'c') + u'a';
  EXPECT_EQ(wide.apply(text), QString(1000000, u'c') + QString(100000, u'b'));
}

// The chain of a list of tables gives what the tables give in turn, on every character the
// tables know and on mixed texts: shipped lists in their orders, and development tables whose
// replacements hold letters of later tables, capitals, empty and long replacements.
TEST(Translit, ChainEqualsTheTablesInTurn)
{
  struct TCase {
    const char* name;
    std::vector<TTranslitTable> tables;
  };
  std::vector<TCase> cases;
  cases.push_back({"russian_first", shippedTables({"ru", "be", "uk", "sr"})});
  cases.push_back({"english_loaded", shippedTables({"be", "uk", "sr", "ru"})});
  cases.push_back({"arabic_first", shippedTables({"ar", "be", "uk", "sr", "ru"})});
  cases.push_back({"none", {}});
  cases.push_back({"empty_table", {TTranslitTable()}});
  cases.push_back({"later_tables_see_earlier_output",
                   {parseTranslitTable(u"a=bx\nd=\n\u0436=zh"_s), parseTranslitTable(u"b=cC\nz=\u0437\nx=a"_s)}});
  cases.push_back({"long_replacement", {parseTranslitTable(u"q="_s + QString(20, u'w')), shippedTable("ru")}});
  // Every character up to the end of the Arabic block, once alone and once in a long text.
  QStringList texts{u"Щука, Ёлка и ЩИ: №5 — Hello!"_s, u"شمس ثلج بْ"_s, u"Aa Dd Bb \u0416\u0436 Qq x"_s, QString()};
  QString all;
  for (char16_t u = 1; u < 0x0700; ++u) {
    all += QChar(u);
    texts.append(QString(QChar(u)));
  }
  texts.append(all);
  for (const TCase& c : cases) {
    const TTranslitChain chain(c.tables);
    for (const QString& text : texts)
      ASSERT_EQ(chain.apply(text), translitAll(text, c.tables)) << c.name << ": " << text.left(40).toStdString();
  }
}
