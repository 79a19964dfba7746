// TIniFile: values round-trip through the file at once, edits keep the rest of the file byte
// for byte, and entries that would change other lines are refused.
#include "core/VariantConvert.h"
#include "scripter/io/ScriptIniFile.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/scripter/io/ScriptFilesFixture.h"

using namespace Qt::StringLiterals;

namespace {

// INI entries are written and read back, and the bytes of the file are then compared as a whole,
// so that a change to an unrelated line shows up. The round trip runs as a script with two objects
// open on one file, while the editing and refusal tests use TIniFile directly from C++. Each write
// must be on disk when the call returns, as no test flushes or closes the file.
class IniFile : public TScriptFilesFixture {};

TEST_F(IniFile, ValuesRoundTripAndEveryWriteReachesTheFile)
{
  // Object b is created before a writes anything, so its values have to come from the file.
  // Reading 'player' and 'NAME' shows that case is ignored, and "Zoë" read as an integer falls
  // back to the default 8.
  const auto engine = run(uR"(
    var a, b: TIniFile; s: TStringList;
    begin
      a := TIniFile.Create('$B/dev/game.ini');
      b := TIniFile.Create('$B/dev/game.ini');
      a.WriteString('Player', 'Name', 'Zoë');
      a.WriteInteger('Player', 'Score', -42);
      a.WriteBool('Options', 'Sound', true);
      a.WriteFloat('Options', 'Volume', 0.75);
      a.WriteInt64('Player', 'Big', 9000000000);
      a.WriteDate('Player', 'Born', EncodeDate(2001, 2, 3));
      name := b.ReadString('player', 'NAME', '');
      score := b.ReadInteger('Player', 'Score', 0);
      sound := b.ReadBool('Options', 'Sound', false);
      volume := b.ReadFloat('Options', 'Volume', 0);
      big := b.ReadInt64('Player', 'Big', 0);
      born := YearOf(b.ReadDate('Player', 'Born', 0));
      missing := b.ReadInteger('Player', 'Nothing', 7);
      notNumber := b.ReadInteger('Player', 'Name', 8);
      s := TStringList.Create;
      b.ReadSections(s);
      sections := s.CommaText;
      b.ReadSection('Player', s);
      names := s.CommaText;
      b.ReadSectionValues('Options', s);
      values := s.CommaText;
      a.DeleteKey('Player', 'Big');
      a.EraseSection('Options');
      exists := IntToStr(Ord(b.SectionExists('Options'))) + IntToStr(Ord(b.ValueExists('Player', 'Big')))
        + IntToStr(Ord(b.ValueExists('Player', 'Score')));
    end)"_s);
  // Values are compared as text. Names keep the order of the file: Born was written after Options
  // existed, yet it joins Player behind Big. "001" means that Options and Big are gone while Score
  // remains.
  const QList<std::pair<QString, TVariant>> expected = {
      {u"name"_s, TVariant(u"Zoë"_s)},
      {u"score"_s, TVariant(qint32(-42))},
      {u"sound"_s, TVariant(true)},
      {u"volume"_s, TVariant(0.75)},
      {u"big"_s, TVariant(qint64(9000000000))},
      {u"born"_s, TVariant(qint32(2001))},
      {u"missing"_s, TVariant(qint32(7))},
      {u"notNumber"_s, TVariant(qint32(8))},
      {u"sections"_s, TVariant(u"Player,Options"_s)},
      {u"names"_s, TVariant(u"Name,Score,Big,Born"_s)},
      {u"values"_s, TVariant(u"Sound=1,Volume=0.75"_s)},
      {u"exists"_s, TVariant(u"001"_s)},
  };
  for (const auto& [name, value] : expected)
    EXPECT_EQ(varToStr(engine->GetVar(name)), varToStr(value)) << name.toStdString();
  EXPECT_EQ(read(u"dev/game.ini"_s), "[Player]\nName=Zoë\nScore=-42\nBorn=2001-02-03\n");
}

TEST_F(IniFile, EditsKeepTheRestOfTheFile)
{
  write(u"dev/a.ini"_s, "; settings\r\n[One]\r\nkey = \"quoted value\"\r\nother=1\r\n\r\n[Two]\r\n# note\r\nx=2\r\n");
  TIniFile ini(path(u"dev/a.ini"_s));
  EXPECT_EQ(ini.ReadString(u"one"_s, u"KEY"_s, QString()), u"quoted value"_s);
  ini.WriteString(u"One"_s, u"other"_s, u"changed"_s);
  ini.WriteString(u"One"_s, u"added"_s, u"a"_s);
  ini.WriteString(u"Three"_s, u"y"_s, u"3"_s);
  ini.DeleteKey(u"Two"_s, u"x"_s);
  // The changed key stays on its line, the added one goes before the blank line that closes its
  // section, and the new section goes last. New lines take the CRLF of the file, the quotes stay
  // although ReadString strips them, and [Two] keeps its note after losing its last key.
  EXPECT_EQ(read(u"dev/a.ini"_s),
            "; settings\r\n[One]\r\nkey = \"quoted value\"\r\nother=changed\r\nadded=a\r\n\r\n[Two]\r\n# note\r\n"
            "[Three]\r\ny=3\r\n");
}

TEST_F(IniFile, EntriesThatWouldChangeOtherLinesAreRefused)
{
  TIniFile ini(path(u"dev/b.ini"_s));
  ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
  // Each row would be read back as something else. The first value would open a section [Admin],
  // and the key "a=b" would come back as key a with the value "b=v". A lone carriage return is
  // refused like a line feed.
  const QString bad[][3] = {
      {u"S"_s, u"k"_s, u"v\n[Admin]\nrole=all"_s},
      {u"S"_s, u"k=1\nx"_s, u"v"_s},
      {u"S"_s, u"a=b"_s, u"v"_s},
      {u"S]\n[T"_s, u"k"_s, u"v"_s},
      {u"S"_s, u"k"_s, u"v\rx"_s},
  };
  for (const auto& entry : bad)
    EXPECT_THROW(ini.WriteString(entry[0], entry[1], entry[2]), EIniFileException) << entry[1].toStdString();
  // The valid entry written first gives the refusals something to damage, and it must be unchanged
  // after them.
  EXPECT_EQ(read(u"dev/b.ini"_s), "[S]\nk=v\n");
}

} // namespace
