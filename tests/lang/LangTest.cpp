// Languages: the system language, the language list with development files, loading texts and
// options, and the overlay written back on a switch.
#include "lang/CustomLang.h"
#include "lang/SystemLanguage.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// ASSERT_TRUE returns only from the function it stands in, so a failed open ends this helper while
// the calling test runs on. The parent folder is made first because QFile creates files but not
// folders.
void writeFile(const QString& path, const QByteArray& bytes)
{
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // Opening without the Text flag keeps "\r\n" byte for byte, and WriteOnly empties an existing
  // file first.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that can't be opened reads the same as an empty one, so tests that need a file to be gone
// ask QFile::exists instead.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data folder with the two settings the language object reads.
struct TLangFixture {
  QTemporaryDir data;
  TConfigManager settings{u"app"_s};
  // Members are initialised in declaration order, so settings has to stay above the two parameters
  // created from it.
  TConfigParam* translit =
      settings.get(u"init")->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, false, true);
  TConfigParam* overload =
      settings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, false, true);
  QString langs() const { return data.path() + u"/langs"_s; }
  TLangSetup setup(const QString& code) const { return {langs(), data.path() + u"/config"_s, code}; }
};

// Gives -1 for a code that isn't listed; init throws ERangeError on that value, so a missing
// language can't pass as a loaded one.
qint32 indexOf(const TCustomLang& lang, const QString& code)
{
  for (qint32 i = 0; i < lang.GetCount(); ++i) {
    if (lang.nameFromIndex(i) == code)
      return i;
  }
  return -1;
}

} // namespace

TEST(Lang, SystemLanguageFromTheLocaleVariables)
{
  // Each row pairs a set of variables with the expected code. LANGUAGE "uk:ru" beside LANG
  // "de_DE.UTF-8" gives "uk": LANGUAGE goes before LANG, and the first entry of its list counts.
  const std::pair<QHash<QString, QString>, QString> cases[] = {
      {{{u"LANG"_s, u"ru_RU.UTF-8"_s}}, u"ru"_s},
      {{{u"LANGUAGE"_s, u"uk:ru"_s}, {u"LANG"_s, u"de_DE.UTF-8"_s}}, u"uk"_s},
      {{{u"LC_ALL"_s, u"fr_FR@euro"_s}, {u"LC_MESSAGES"_s, u"de_DE"_s}}, u"fr"_s},
      {{{u"LC_MESSAGES"_s, u"nb_NO.UTF-8"_s}, {u"LANG"_s, u"ru_RU"_s}}, u"no"_s},
      {{{u"LANG"_s, u"nn_NO"_s}}, u"no"_s},
      {{{u"LANG"_s, u"zh_TW.UTF-8"_s}}, u"zh"_s},
      {{{u"LANG"_s, u"C"_s}}, u"en"_s},
      {{{u"LC_ALL"_s, u"POSIX"_s}}, u"en"_s},
      {{{u"LANG"_s, u"gd_GB.UTF-8"_s}}, u"en"_s},
      {{}, u"en"_s},
  };
  for (const auto& [vars, code] : cases) {
    // A variable absent from the row comes back as an empty string. The init capture is there
    // because C++17 doesn't let a lambda capture a structured binding by its plain name.
    const auto env = [&vars = vars](const char* name) { return vars.value(QString::fromLatin1(name)); };
    EXPECT_EQ(systemLanguageCode(env), code) << vars.keys().join(u',').toStdString();
  }
}

TEST(Lang, ListOrderWithDevelopmentFiles)
{
  struct TCase {
    QString file;
    QByteArray text;
    QString defaultCode;
    QStringList items;
  };
  const TCase cases[] = {
      // The default language moves to the top.
      {u"de.lng"_s, "x=y\r\n[Deutsch]\r\n", u"en"_s, {u"en=English"_s, u"de=Deutsch"_s, u"ru=Русский"_s}},
      {u"de.lng"_s, "[Deutsch]\r\n", u"ru"_s, {u"ru=Русский"_s, u"de=Deutsch"_s, u"en=English"_s}},
      // A development file of a shipped code keeps its place and takes the shipped title.
      {u"ru.lng"_s, "[Test]\r\n", u"en"_s, {u"en=English"_s, u"ru=Русский"_s}},
      {u"xx.lng"_s, "no title\r\n", u"ru"_s, {u"ru=Русский"_s, u"xx=xx.lng"_s, u"en=English"_s}},
      {u"xx.txt"_s, "[Ignored]\r\n", u"en"_s, {u"en=English"_s, u"ru=Русский"_s}},
  };
  for (const TCase& c : cases) {
    TLangFixture fx;
    // Written before the object is built, since the list is checked without any load.
    writeFile(fx.langs() + u'/' + c.file, c.text);
    const TCustomLang lang(fx.setup(c.defaultCode));
    EXPECT_EQ(lang.Items(), c.items) << c.file.toStdString() << " " << c.defaultCode.toStdString();
    EXPECT_EQ(lang.ID(), c.defaultCode) << "before any load";
  }
}

TEST(Lang, LoadingTextsAndOptions)
{
  TLangFixture fx;
  TCustomLang lang(fx.setup(u"en"_s));
  lang.setSettings(&fx.settings);
  EXPECT_EQ(lang.get(u"_app_time_just_now"_s, 0, false), u"_app_time_just_now"_s) << "no texts before a load";
  // An index one past the end is refused with false, while a negative one throws.
  EXPECT_FALSE(lang.init(lang.GetCount()));
  EXPECT_THROW(lang.init(-1), ERangeError);
  ASSERT_TRUE(lang.init(indexOf(lang, u"en"_s)));
  EXPECT_EQ(lang.declension(), TDeclension::english);
  EXPECT_FALSE(lang.isRTL());
  EXPECT_EQ(lang.get(u"time_just_now"_s, 0, false), u"just now"_s);

  // A user's "<code>.ini" overrides the shipped options.
  writeFile(fx.data.path() + u"/config/ru.ini"_s, "[main]\r\ndirection=rtl\r\n");
  // The ini file was written after the object was built, so this load has to pick it up. It sets
  // only the direction; the declension checked below still comes from the shipped options.
  ASSERT_TRUE(lang.init(indexOf(lang, u"ru"_s)));
  EXPECT_TRUE(lang.isRTL());
  EXPECT_EQ(lang.declension(), TDeclension::russian);
  EXPECT_EQ(lang.fullID(), u"russian"_s);

  // A development file replaces the texts only while overriding; its lines are normalised.
  writeFile(fx.langs() + u"/ru.lng"_s, "[Test]\r\n Hello = World \r\n=x\r\ny=\r\nhello=second\r\n");
  ASSERT_TRUE(lang.reinit());
  // Overriding is still off, so the key is unknown and comes back as its own text.
  EXPECT_EQ(lang.get(u"hello"_s, 0, false), u"hello"_s);
  fx.overload->SetValue(true);
  ASSERT_TRUE(lang.reinit());
  // " Hello = World " becomes "hello=World", and the later "hello=second" loses because the first
  // line of a name wins.
  EXPECT_EQ(lang.get(u"hello"_s, 0, false), u"World"_s);
  EXPECT_TRUE(lang.exists(u" HELLO "_s, nullptr));
  // "y=" has no value, so its line was dropped.
  EXPECT_FALSE(lang.exists(u"y"_s, nullptr));
}

TEST(Lang, OverlayIsWrittenAndDeletedOnASwitch)
{
  TLangFixture fx;
  fx.overload->SetValue(true);
  TCustomLang lang(fx.setup(u"en"_s));
  lang.setSettings(&fx.settings);
  ASSERT_TRUE(lang.init(indexOf(lang, u"en"_s)));
  ASSERT_NE(lang.overload(), nullptr);
  // The "app." prefix belongs to the overlay entry only; lookups use the key without it.
  lang.overload()->setValue(u"app._app_time_just_now"_s, u"right now"_s);
  EXPECT_EQ(lang.get(u"_app_time_just_now"_s, 0, false), u"right now"_s);
  // The overlay reaches the disk on the switch to another language, so its file is checked only
  // after this load.
  ASSERT_TRUE(lang.init(indexOf(lang, u"ru"_s)));
  EXPECT_EQ(readFile(fx.langs() + u"/en.ovl"_s), "app._app_time_just_now=right now\r\n");
  EXPECT_EQ(lang.get(u"_app_time_just_now"_s, 0, false), u"только что"_s);

  // Back to English: the overlay is read again; emptied, it deletes its file and the folder.
  ASSERT_TRUE(lang.init(indexOf(lang, u"en"_s)));
  EXPECT_EQ(lang.get(u"_app_time_just_now"_s, 0, false), u"right now"_s);
  lang.overload()->setValue(u"app._app_time_just_now"_s, QString());
  ASSERT_TRUE(lang.init(indexOf(lang, u"ru"_s)));
  EXPECT_FALSE(QFile::exists(fx.langs() + u"/en.ovl"_s));
  // The overlay was the only file in the folder, so the folder goes with it.
  EXPECT_FALSE(QDir(fx.langs()).exists());
}

TEST(Lang, CompareGlobalConstsWritesOrRemovesTheDevelopmentFile)
{
  TLangFixture fx;
  TCustomLang lang(fx.setup(u"en"_s));
  ASSERT_TRUE(lang.init(indexOf(lang, u"en"_s)));
  const QString file = fx.langs() + u"/en.lng"_s;
  // False means the given lines differ from the shipped texts, here "now" against "just now", and
  // they are then written out.
  EXPECT_FALSE(lang.compareglobalconsts({u"[English]"_s, u"time_just_now=now"_s}));
  EXPECT_EQ(readFile(file), "[English]\r\ntime_just_now=now\r\n");
  // Blanks around "=" don't count as a difference, so these lines match and the earlier file is
  // removed.
  EXPECT_TRUE(lang.compareglobalconsts({u"[English]"_s, u"time_just_now = just now"_s}));
  EXPECT_FALSE(QFile::exists(file));
}

TEST(Lang, ALinkInPlaceOfTheDevelopmentFileIsReplacedNotFollowed)
{
  TLangFixture fx;
  TCustomLang lang(fx.setup(u"en"_s));
  ASSERT_TRUE(lang.init(indexOf(lang, u"en"_s)));
  const QString outside = fx.data.path() + u"/outside.txt"_s;
  const QString file = fx.langs() + u"/en.lng"_s;
  writeFile(outside, "kept");
  // QFile::link doesn't create the folder for the new link.
  ASSERT_TRUE(QDir().mkpath(fx.langs()));
  ASSERT_TRUE(QFile::link(outside, file));
  EXPECT_FALSE(lang.compareglobalconsts({u"[English]"_s, u"time_just_now=now"_s}));
  // Reading through a link would show the same text, so the link itself and the outside file are
  // both checked.
  EXPECT_FALSE(QFileInfo(file).isSymLink());
  EXPECT_EQ(readFile(file), "[English]\r\ntime_just_now=now\r\n");
  EXPECT_EQ(readFile(outside), "kept");
}
