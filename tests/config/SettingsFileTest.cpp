// Settings files: the stored form of every kind, what a save keeps and drops, safe file names,
// atomic saves and numbers under a foreign locale.
#include "config/SettingsFile.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/IniText.h"
#include "core/Exception.h"
#include "core/FileWrite.h"
#include "core/VariantConvert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using T = TConfigParamType;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// alike here; a test that has to tell them apart asks QFile::exists.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper only, so the calling test runs on after a failed open. The
// file closes with the local object, which puts the bytes on disk before the caller's next read.
void writeFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A set "s" whose section "x" holds one local parameter "p" of the kind, with the names a, b, c
// for enumerations and sets.
struct TOneParam {
  TConfigManager set{u"s"_s};
  TConfigParam* param;
  TOneParam(T kind, const TVariant& def)
  {
    // The default is converted to the C++ type that goes with the kind before it is passed on. For
    // an array def is ignored and the default is the empty array; the last branch takes the
    // integer kinds, enumerations and sets.
    if (kind == T::cpBool)
      param = set.get(u"x")->addLocalParam(u"p"_s, kind, varToBoolean(def), false);
    else if (kind == T::cpFloat)
      param = set.get(u"x")->addLocalParam(u"p"_s, kind, varToDouble(def), false);
    else if (kind == T::cpStr || kind == T::cpUStr)
      param = set.get(u"x")->addLocalParam(u"p"_s, kind, varToStr(def), false);
    else if (kind == T::cpDynArr)
      param = set.get(u"x")->addLocalParam(u"p"_s, kind, TVariantDynArray{}, false);
    else
      param = set.get(u"x")->addLocalParam(u"p"_s, kind, varToInt64(def), false);
    // Names are added after the default is set, so defaults are given as numbers: for an
    // enumeration 2 means c, for a set 4 is bit 2 and means c as well.
    for (const char16_t* name : {u"a", u"b", u"c"})
      param->addEnum(QString::fromUtf16(name));
  }
};

} // namespace

// Each row is loaded into a fresh set, read back as text and saved into an empty TIniText, so a
// key in the result can only come from this save.
TEST(SettingsFile, StoredFormOfEveryKind)
{
  struct TCase {
    T kind;
    TVariant def;
    QString stored;    // the key's text in the file
    QString value;     // the value read, as text
    QString rewritten; // the key's text after a save; empty: no key (the default)
  };
  // Unsigned kinds are saved as the signed number with the same bits: 3000000000 - 4294967296 =
  // -1294967296, and both spellings read back alike. 2147483648 is one above the largest 32-bit
  // signed value, so cpInt falls back to its default 7. In sets a is 1 and b is 2, so {a,b} gives
  // 3; a repeated name counts once and an unknown one is dropped. "{}" is a real value, 0, while
  // an empty text means the default 4.
  const TCase cases[] = {
      {T::cpBool, false, u"1"_s, u"True"_s, u"1"_s},
      {T::cpBool, false, u"true"_s, u"False"_s, QString()},
      {T::cpBool, false, u"0x1"_s, u"True"_s, u"1"_s},
      {T::cpInt, 7, u"0x10"_s, u"16"_s, u"16"_s},
      {T::cpInt, 7, u"2147483648"_s, u"7"_s, QString()},
      {T::cpInt, 7, u"$FFFFFFFF"_s, u"-1"_s, u"-1"_s},
      {T::cpUint, 0, u"-1294967296"_s, u"3000000000"_s, u"-1294967296"_s},
      {T::cpUint, 0, u"3000000000"_s, u"3000000000"_s, u"-1294967296"_s},
      {T::cpUInt64, 0, u"18446744073709551615"_s, u"18446744073709551615"_s, u"-1"_s},
      {T::cpInt64, 0, u"-9223372036854775808"_s, u"-9223372036854775808"_s, u"-9223372036854775808"_s},
      {T::cpFloat, 0.25, u"0.5"_s, u"0.5"_s, u"0.5"_s},
      {T::cpFloat, 0.25, u"1,5"_s, u"0.25"_s, QString()},
      {T::cpStr, u""_s, u"two words"_s, u"two words"_s, u"two words"_s},
      {T::cpUStr, u""_s, u"0KjQsNGA"_s, u"Шар"_s, u"0KjQsNGA"_s},
      {T::cpEnum, 0, u" B "_s, u"1"_s, u"b"_s},
      {T::cpEnum, 2, u"zz"_s, u"2"_s, QString()},
      {T::cpEnum, 0, u"7"_s, u"7"_s, u"7"_s},
      {T::cpSet, 4, u"{a,b}"_s, u"3"_s, u"{a,b}"_s},
      {T::cpSet, 4, u"{}"_s, u"0"_s, u"{}"_s},
      {T::cpSet, 4, u"{a,a,zz}"_s, u"1"_s, u"{a}"_s},
      {T::cpSet, 4, u""_s, u"4"_s, QString()},
  };
  for (const TCase& c : cases) {
    TOneParam one(c.kind, c.def);
    // Section and key are in upper case here but were created in lower case, so every row also
    // depends on names matching without regard to case.
    TSettingsFile::LoadFromText(one.set, "[X]\r\nP=" + c.stored.toUtf8() + "\r\n", false);
    EXPECT_EQ(varToStr(one.param->GetValue()), c.value) << c.stored.toStdString();
    TIniText ini;
    TSettingsFile::SaveToIni(one.set, ini);
    EXPECT_EQ(ini.value(u"x", u"p"), c.rewritten) << c.stored.toStdString();
    // An absent key also gives an empty text from value(), so the key's presence needs a check of
    // its own.
    EXPECT_EQ(ini.hasKey(u"x", u"p"), !c.rewritten.isEmpty()) << c.stored.toStdString();
  }
}

TEST(SettingsFile, ArraysAndLineBreaks)
{
  TOneParam array(T::cpDynArr, TVariant());
  // The second element holds a "|", which has to come back as part of the text and not as a
  // separator between elements.
  array.param->SetValue(TVariant::array(varVariant, {TVariant(1), TVariant(u"a|b"_s)}));
  TIniText ini;
  TSettingsFile::SaveToIni(array.set, ini);
  TOneParam back(T::cpDynArr, TVariant());
  TSettingsFile::LoadFromText(back.set, ini.toUtf8(), false);
  EXPECT_TRUE(back.param->sameValue(back.param->GetValue(), array.param->GetValue()));

  // A line break in a text cannot add keys of its own.
  TOneParam text(T::cpStr, u""_s);
  text.param->SetValue(u"x\r\n[x]\r\nevil=1"_s);
  TIniText written;
  TSettingsFile::SaveToIni(text.set, written);
  // Parsed anew from the written bytes, because a stray line break only turns into a section or
  // key when the text is read again. CR and LF each become one blank, hence the two blanks in the
  // expected value.
  const TIniText reread(written.toUtf8());
  EXPECT_FALSE(reread.hasKey(u"x", u"evil"));
  EXPECT_EQ(reread.value(u"x", u"p"), u"x  [x]  evil=1"_s);
}

TEST(SettingsFile, LoadsOnceAndFallsBackToDefaults)
{
  TOneParam one(T::cpInt, 7);
  one.param->SetValue(3);
  // The first read replaces even a value set beforehand: 3 gives way to the default 7, as the text
  // has no "p".
  TSettingsFile::LoadFromText(one.set, "[x]\r\nother=1\r\n", false);
  EXPECT_EQ(varToInteger(one.param->GetValue()), 7) << "a missing key gives the default on the first read";
  // Clears the changed mark left by the steps above, so the next call shows the plain case:
  // already read, not changed, and p=5 is ignored.
  one.param->setChanged(false);
  TSettingsFile::LoadFromText(one.set, "[x]\r\np=5\r\n", false);
  EXPECT_EQ(varToInteger(one.param->GetValue()), 7) << "read once per run";
  one.param->SetValue(9);
  TSettingsFile::LoadFromText(one.set, "[x]\r\np=5\r\n", true);
  EXPECT_EQ(varToInteger(one.param->GetValue()), 5) << "a changed parameter reloads when asked";
  // Global parameters take no part.
  TConfigParam* global = one.set.get(u"x")->addGlobalParam(u"g"_s, T::cpInt, qint32(1), false);
  TSettingsFile::LoadFromText(one.set, "[x]\r\ng=5\r\n", false);
  EXPECT_EQ(varToInteger(global->GetValue()), 1);
}

TEST(SettingsFile, SaveKeepsForeignKeysAndDropsDefaults)
{
  QTemporaryDir dir;
  // This folder does not exist yet; the first Save has to create it.
  const QString folder = dir.path() + u"/config"_s;
  TOneParam one(T::cpInt, 7);
  one.param->SetValue(3);
  TSettingsFile::Save(one.set, folder);
  const QString path = folder + u"/s.ini"_s;
  EXPECT_EQ(readFile(path), "\xEF\xBB\xBF[x]\r\np=3\r\n\r\n");
  // The file is replaced by one without a byte order mark and with other letter case. The save
  // below must find "P" in "[X]" as its own parameter, remove it because 7 is the default, and
  // keep q, the section [old] and the spelling of the header.
  writeFile(path, "[old]\r\nkept=1\r\n[X]\r\nP=3\r\nq=2\r\n");
  one.param->SetValue(7);
  TSettingsFile::Save(one.set, folder);
  EXPECT_EQ(readFile(path), "\xEF\xBB\xBF[old]\r\nkept=1\r\n\r\n[X]\r\nq=2\r\n\r\n");
  writeFile(path, "[X]\r\nP=3\r\n");
  // The value is still the default, so P goes, and with it the last key of the file.
  TSettingsFile::Save(one.set, folder);
  EXPECT_FALSE(QFile::exists(path)) << "no key left: the file goes";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
}

TEST(SettingsFile, FileNamesStayInsideTheFolder)
{
  const QString folder = u"/data/config"_s;
  // Characters outside the plain set are percent-encoded as UTF-8 bytes, so a slash becomes %2F
  // and "a/../../b" stays a single file name. The percent sign is encoded too, as %25, which keeps
  // it apart from an escape.
  const std::pair<QString, QString> accepted[] = {
      {u"app"_s, u"/data/config/app.ini"_s},
      {u"en"_s, u"/data/config/en.ini"_s},
      {u"room.i__@x-1"_s, u"/data/config/room.i__@x-1.ini"_s},
      {u"a/../../b"_s, u"/data/config/a%2F..%2F..%2Fb.ini"_s},
      {u"Шар 1%"_s, u"/data/config/%D0%A8%D0%B0%D1%80%201%25.ini"_s},
  };
  for (const auto& [name, path] : accepted)
    EXPECT_EQ(TSettingsFile::filePath(folder, name), std::optional<QString>(path)) << name.toStdString();
  // Refused names give no path at all: those here that begin with a dot, the empty one and one of
  // 300 characters.
  for (const QString& name : {u"../x"_s, u".."_s, u".hidden"_s, QString(), QString(300, u'a')})
    EXPECT_EQ(TSettingsFile::filePath(folder, name), std::nullopt) << name.toStdString();

  // A refused set neither reads nor writes anything.
  QTemporaryDir dir;
  const QString config = dir.path() + u"/config"_s;
  QDir().mkpath(config);
  // This is the file that "../x" would reach if it were simply joined to the config folder. Its
  // p=5 differs from the default 1, so a read would show, and the value 2 set later gives Save
  // something to write.
  writeFile(dir.path() + u"/x.ini"_s, "[x]\r\np=5\r\n");
  TConfigManager set(u"../x"_s);
  TConfigParam* p = set.get(u"x")->addLocalParam(u"p"_s, T::cpInt, qint32(1), false);
  TSettingsFile::Load(set, false, config);
  EXPECT_EQ(varToInteger(p->GetValue()), 1);
  p->SetValue(2);
  TSettingsFile::Save(set, config);
  EXPECT_EQ(readFile(dir.path() + u"/x.ini"_s), "[x]\r\np=5\r\n");
  EXPECT_EQ(QDir(config).entryList(QDir::Files), QStringList());
}

TEST(SettingsFile, CrashBeforeTheRenameKeepsTheOldFile)
{
  QTemporaryDir dir;
  TOneParam one(T::cpInt, 7);
  one.param->SetValue(3);
  TSettingsFile::Save(one.set, dir.path());
  const QByteArray old = readFile(dir.path() + u"/s.ini"_s);
  one.param->SetValue(4);
  QByteArray written;
  // The hook runs when the temporary file is written but not yet renamed. It copies the content
  // and throws, which stands for a crash at that point.
  setBeforePublishHook([&](const QString& temp) {
    written = readFile(temp);
    throw EWriteError(u"crash"_s);
  });
  EXPECT_THROW(TSettingsFile::Save(one.set, dir.path()), EWriteError);
  // The hook outlives the call and refers to the local "written", so it must be removed before the
  // test ends; otherwise later saves would run it too.
  setBeforePublishHook(nullptr);
  EXPECT_EQ(written, "\xEF\xBB\xBF[x]\r\np=4\r\n\r\n") << "the new text was complete before the rename";
  EXPECT_EQ(readFile(dir.path() + u"/s.ini"_s), old);
  // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
  // noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"s.ini"_s});
}

TEST(SettingsFile, NoValueMakesAFileTooLargeToReadBack)
{
  constexpr qint64 kCap = TSettingsFile::kMaxFileSize;
  struct TCase {
    const char* name;
    // The values set, in order, on the text parameters "p" and "q" of section "init".
    QString p, q;
    QString error;     // what setting them or saving raises
    bool raisedBySave; // false: the assignment of the last value raises
  };
  // A value that fills the whole cap leaves no room for its section and key, so the assignment
  // refuses it. Each "é" takes two bytes in UTF-8, so half the cap in characters reaches the same
  // size. In the last row each text fits alone, and only the save sees the sum.
  const TCase cases[] = {
      {"one text past the cap", QString(kCap, u'a'), QString(), u"Value too large for init.p"_s, false},
      // Short in UTF-16, past the cap in UTF-8.
      {"one text past the cap in UTF-8",
       QString(kCap / 2, u'\u00E9'),
       QString(),
       u"Value too large for init.p"_s,
       false},
      {"two texts past the cap together",
       QString(kCap / 2, u'a'),
       QString(kCap / 2 + 1, u'b'),
       u"Value too large for init.q"_s,
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    TConfigManager set(u"s"_s);
    TConfigParam* p = set.get(u"init")->addLocalParam(u"p"_s, T::cpStr, QString(), false);
    TConfigParam* q = set.get(u"init")->addLocalParam(u"q"_s, T::cpStr, QString(), false);
    p->SetValue(u"old"_s);
    TSettingsFile::Save(set, dir.path());
    const QByteArray old = readFile(dir.path() + u"/s.ini"_s);
    QString error;
    try {
      p->SetValue(c.p);
      if (!c.q.isEmpty())
        q->SetValue(c.q);
      // Reached only when no assignment threw, which is right just for the row whose error comes
      // from Save.
      EXPECT_TRUE(c.raisedBySave) << "the assignment was taken";
      TSettingsFile::Save(set, dir.path());
    } catch (const Exception& e) {
      error = e.message();
    }
    EXPECT_EQ(error.toStdString(), c.error.toStdString());
    // (Compared as truth values: a failure would print megabytes.)
    EXPECT_TRUE(readFile(dir.path() + u"/s.ini"_s) == old) << "nothing was saved";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"s.ini"_s});
    // When the save raises, the assignments have already been taken, so the old value is expected
    // only where the assignment itself was refused.
    if (!c.raisedBySave) {
      EXPECT_TRUE(p->GetValue() == TVariant(u"old"_s)) << "the refused value was not taken";
    }
  }
}

TEST(SettingsFile, FloatsUseADotUnderAForeignLocale)
{
  // Copied into a string because a later setlocale call may overwrite the buffer it returned.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "tools/deps.sh installs locales-all";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  TOneParam one(T::cpFloat, 0.1);
  one.param->SetValue(0.5);
  TIniText ini;
  TSettingsFile::SaveToIni(one.set, ini);
  TOneParam back(T::cpFloat, 0.1);
  TSettingsFile::LoadFromText(back.set, ini.toUtf8(), false);
  // Restored only after both the save and the load, so that each runs with the decimal comma. The
  // locale belongs to the whole process and would otherwise carry over into later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(ini.value(u"x", u"p"), u"0.5"_s);
  EXPECT_EQ(varToDouble(back.param->GetValue()), 0.5);
}

TEST(SettingsFile, AHandlerMayFreeWhatIsBeingLoaded)
{
  TConfigManager set(u"s"_s);
  TConfigParam* p = set.get(u"x")->addLocalParam(u"p"_s, T::cpInt, qint32(0), false);
  set.get(u"x")->addLocalParam(u"q"_s, T::cpInt, qint32(0), false);
  TConfigParam* r = set.get(u"y")->addLocalParam(u"r"_s, T::cpInt, qint32(0), false);
  // Loading p=5 changes the value from 0 and fires this handler, which deletes section "x" while
  // its q is still to be read. The load must go on to "y" without touching the deleted section,
  // and the test must not use p afterwards.
  p->OnChanged = TConfigNotifyEvent([&set](TObject*) { set.deleteSection(u"x"); });
  TSettingsFile::LoadFromText(set, "[x]\r\np=5\r\nq=6\r\n[y]\r\nr=7\r\n", false);
  EXPECT_FALSE(set.sectionExists(u"x"));
  EXPECT_EQ(varToInteger(r->GetValue()), 7);
}

TEST(SettingsFile, LoadingWhileTheSetIsLockedParksEveryChangedValue)
{
  TConfigManager set(u"s"_s);
  TConfigParam* p = set.get(u"x")->addLocalParam(u"p"_s, T::cpInt, qint32(1), false);
  TConfigParam* q = set.get(u"x")->addLocalParam(u"q"_s, T::cpInt, qint32(2), false);
  q->SetReadonly();
  int fired = 0;
  for (TConfigParam* param : {p, q})
    param->OnChanged = TConfigNotifyEvent([&fired](TObject*) { ++fired; });
  // While locked, a loaded value is held back: realValue keeps the old one and no handler runs.
  // Unlocking applies both values and fires each handler once, so the count goes from 0 to 2.
  set.SetLocked(true);
  TSettingsFile::LoadFromText(set, "[x]\r\np=5\r\nq=6\r\n", false);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(varToInteger(p->realValue()), 1);
  EXPECT_EQ(varToInteger(p->GetValue()), 5) << "the parked value answers while locked";
  EXPECT_TRUE(q->changeEventLater()) << "a read-only parameter still loads";
  set.SetLocked(false);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(varToInteger(p->realValue()), 5);
  EXPECT_EQ(varToInteger(q->realValue()), 6);

  // Unlocked: applied at once, the old value untouched.
  TConfigParam* r = set.get(u"x")->addLocalParam(u"r"_s, T::cpInt, qint32(3), false);
  r->SetReadonly();
  TSettingsFile::LoadFromText(set, "[x]\r\nr=7\r\n", false);
  EXPECT_EQ(varToInteger(r->GetValue()), 7);
  EXPECT_EQ(varToInteger(r->oldValue()), 3);
  EXPECT_TRUE(r->Changed());
}

TEST(SettingsFile, NamesFromOutsideReadBackOrStayOut)
{
  // Device names as an audio library reports them: a duplicate, outer blanks, a line break.
  const QStringList names = {u"default"_s, u"USB Headset"_s, u"USB Headset"_s, u" Pad "_s, u"Line\r\n[x]\r\nq=1"_s};
  // Every index must survive a save and a load into a second set with the same names in the same
  // order. Indexes 1 and 2 carry the same reported name, so the stored text has to tell them
  // apart.
  for (qint32 index = 0; index < names.size(); ++index) {
    TConfigManager set(u"s"_s);
    TConfigParam* p = set.get(u"x")->addLocalParam(u"p"_s, T::cpEnum, qint32(0), false);
    for (const QString& name : names)
      p->addEnumAsReported(name);
    p->SetValue(index);
    TIniText ini;
    TSettingsFile::SaveToIni(set, ini);
    EXPECT_FALSE(TIniText(ini.toUtf8()).hasKey(u"x", u"q")) << index;
    TConfigManager back(u"s"_s);
    TConfigParam* b = back.get(u"x")->addLocalParam(u"p"_s, T::cpEnum, qint32(0), false);
    for (const QString& name : names)
      b->addEnumAsReported(name);
    TSettingsFile::LoadFromText(back, ini.toUtf8(), false);
    EXPECT_EQ(varToInteger(b->GetValue()), index);
  }
  // A set's names text never adds lines either.
  TConfigManager set(u"s"_s);
  TConfigParam* p = set.get(u"x")->addLocalParam(u"p"_s, T::cpSet, quint32(0), false);
  p->addEnum(u"a\r\n[x]\r\nq=1"_s);
  // Bit 0 selects the first name, the one with the line breaks, so the save has to deal with it.
  p->SetValue(quint32(1));
  TIniText ini;
  TSettingsFile::SaveToIni(set, ini);
  EXPECT_FALSE(TIniText(ini.toUtf8()).hasKey(u"x", u"q"));
  // Nor do names of sections and parameters that would not read back as themselves.
  for (const QString& name : {u"k=v"_s, u"n\r\n[x]\r\nq=1"_s, u"[y]"_s, u";c"_s})
    set.get(u"x")->addLocalParam(name, T::cpInt, qint32(0), false)->SetValue(5);
  set.get(u"s\r\n[x]\r\nq=2\r\n[z")->addLocalParam(u"p"_s, T::cpInt, qint32(0), false)->SetValue(5);
  TIniText written;
  TSettingsFile::SaveToIni(set, written);
  const TIniText back(written.toUtf8());
  EXPECT_FALSE(back.hasKey(u"x", u"q"));
  EXPECT_FALSE(back.hasKey(u"x", u"k"));
  // Reading the text and writing it again gives the same bytes, so no written line changed its
  // meaning on the way back.
  EXPECT_EQ(back.toUtf8(), written.toUtf8());
}

TEST(SettingsFile, ABloatedFileReadsEachNameOnceInLinearTime)
{
  // A damaged file of many sections and keys (megabytes) reads at once; the first line of a
  // name wins, whatever its case.
  QByteArray text = "[x]\r\np=1\r\n";
  // With 100000 keys in one section, comparing each new name with all earlier ones would take
  // about five billion steps.
  for (int i = 0; i < 100000; ++i)
    text += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
  for (int i = 0; i < 20000; ++i)
    text += "[s" + QByteArray::number(i) + "]\r\nv=" + QByteArray::number(i) + "\r\n";
  // Repeats a section and two keys in other letter case at the very end; the first lines, p=1 and
  // k7=7, must still win.
  text += "[X]\r\nP=2\r\nK7=dup\r\n";
  const TIniText ini(text);
  EXPECT_EQ(ini.value(u"x", u"p"), u"1"_s);
  EXPECT_EQ(ini.value(u"x", u"k7"), u"7"_s);
  EXPECT_EQ(ini.value(u"S19999", u"V"), u"19999"_s);
}
