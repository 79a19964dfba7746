// Text lookup: the order of overlays, screen constants, loaded texts, the "_app_" fallback,
// room titles and the key itself; composition with "#"; gender and number forms; relative
// times; transliteration of looked-up texts.
#include "lang/CustomLang.h"
#include "lang/Lang.h"
#include "lang/LangScreen.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TFakeScreen : public ILangScreen {
public:
  QString id = u"dlg"_s;
  TNameValueList consts;
  bool room = false;
  QString name = u"Table1"_s;
  QString caption;

  QString screenId() const override { return id; }
  TNameValueList& constants() override { return consts; }
  bool isRoomScreen() const override { return room; }
  QString controlName() const override { return name; }
  QString title() const override { return caption.isEmpty() ? name : caption; }
};

// The global object with a development text file loaded (overriding on), and a screen's object.
struct TLookupFixture {
  QTemporaryDir data;
  TConfigManager settings{u"app"_s};
  TFakeScreen screen;
  std::unique_ptr<TCustomLang> global;
  std::unique_ptr<TLang> lang;

  explicit TLookupFixture(const QByteArray& texts, const char* code = "en", bool translit = false)
  {
    settings.get(u"init")->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, translit, true);
    settings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, !texts.isEmpty(), true);
    const QString folder = data.path() + u"/langs"_s;
    QDir().mkpath(folder);
    if (!texts.isEmpty()) {
      QFile file(folder + u'/' + QString::fromLatin1(code) + u".lng"_s);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(texts);
    }
    global = std::make_unique<TCustomLang>(TLangSetup{folder, data.path() + u"/config"_s, QString::fromLatin1(code)});
    global->setSettings(&settings);
    EXPECT_TRUE(global->init(0));
    lang = std::make_unique<TLang>(global.get(), &screen);
  }
};

} // namespace

TEST(Lookup, Order)
{
  TLookupFixture fx("both=loaded\r\n_app_fallback=app text\r\nplain=loaded plain\r\nref=[{both}]\r\n"
                    "\xC3\xA4rger=anger\r\n_app_\xC3\xBC"
                    "ber=over\r\n");
  fx.screen.consts.setValue(u"both"_s, u"constant"_s);
  fx.screen.consts.setValue(u"only"_s, u"constant only"_s);
  fx.global->overload()->setValue(u"app.plain"_s, u"all screens"_s);
  fx.global->overload()->setValue(u"dlg.only"_s, u"this screen"_s);
  struct TCase {
    QString key;
    QString throughScreen;
    QString throughGlobal;
  };
  const TCase cases[] = {
      {u"both"_s, u"constant"_s, u"loaded"_s},
      {u"only"_s, u"this screen"_s, u"only"_s},
      {u"plain"_s, u"all screens"_s, u"all screens"_s},
      {u"fallback"_s, u"app text"_s, u"app text"_s},
      // The screen steps use the trimmed lower-cased key; the loaded texts the key as given.
      {u"Both "_s, u"constant"_s, u"Both "_s},
      {u"BOTH"_s, u"constant"_s, u"loaded"_s},
      // Keys beyond ASCII are lowered the same way, with "_app_" in front too; a blank around
      // one still keeps it from the loaded texts.
      {u"\u00C4RGER"_s, u"anger"_s, u"anger"_s},
      {u"\u00DCber"_s, u"over"_s, u"over"_s},
      {u" \u00DCber"_s, u" \u00DCber"_s, u" \u00DCber"_s},
      {u"nothing"_s, u"nothing"_s, u"nothing"_s},
      {QString(), QString(), QString()},
      // A loaded text's references resolve through the global object.
      {u"ref"_s, u"[loaded]"_s, u"[loaded]"_s},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(fx.lang->getsrc(c.key), c.throughScreen) << c.key.toStdString();
    EXPECT_EQ(fx.global->getsrc(c.key), c.throughGlobal) << c.key.toStdString();
  }
  // The global object given a screen: the overlay of all screens before the constants; the
  // overlay entries of one screen belong to that screen's object.
  fx.screen.consts.setValue(u"plain"_s, u"constant plain"_s);
  EXPECT_EQ(fx.global->lookup(u"plain"_s, 0, &fx.screen), u"all screens"_s);
  EXPECT_EQ(fx.global->lookup(u"only"_s, 0, &fx.screen), u"constant only"_s);
}

TEST(Lookup, RoomTitleConstantsAndExists)
{
  TLookupFixture fx("x=y\r\n");
  fx.screen.room = true;
  fx.screen.caption = u"Poker at noon"_s;
  EXPECT_EQ(fx.lang->get(u"TABLE1"_s, 0, false), u"Poker at noon"_s);
  EXPECT_EQ(fx.global->get(u"table1"_s, 0, false), u"table1"_s);
  fx.lang->addconst(u" Greeting "_s, u" hi "_s, nullptr);
  EXPECT_EQ(fx.lang->get(u"greeting"_s, 0, false), u"hi"_s);
  EXPECT_TRUE(fx.lang->exists(u"GREETING"_s, nullptr));
  fx.lang->addconst(u"greeting"_s, QString(), nullptr);
  EXPECT_FALSE(fx.lang->exists(u"greeting"_s, nullptr));
  EXPECT_TRUE(fx.lang->exists(u"x"_s, nullptr));
}

TEST(Lookup, CompositionGenderAndNumber)
{
  TLookupFixture fx("wrap=<%s>\r\nhello=Hello\r\nworld=world\r\n"
                    "she=^f[He|She|It] is [his|her|its]\r\nmsg={d} new message[s]\r\npron=[his|her|their|your]\r\n");
  const std::pair<QString, QString> cases[] = {
      {u"wrap#hello#world"_s, u"<Hello world>"_s},
      {u"hello#wrap#world"_s, u"Hello <world>"_s},
      {QString(40, u'#'), QString(40, u' ')},
  };
  for (const auto& [key, text] : cases)
    EXPECT_EQ(fx.lang->get(key, 0, false), text) << key.toStdString();
  // The screen's object reads the gender prefix from the text, the global one from the key.
  EXPECT_EQ(fx.lang->get(u"she"_s, 0, false), u"She is her"_s);
  EXPECT_EQ(fx.global->get(u"^fpron"_s, 0, false), u"her"_s);
  EXPECT_EQ(fx.global->get(u"pron"_s, 4, false), u"your"_s);
  EXPECT_EQ(fx.lang->getNum(u"msg"_s, 0, 1), u"1 new message"_s);
  EXPECT_EQ(fx.lang->getNum(u"msg"_s, 0, 3), u"3 new messages"_s);
}

TEST(Lookup, SecondsAgoBoundaries)
{
  TLookupFixture fx("");
  const std::pair<quint32, const char*> cases[] = {
      {44, "just now"},
      {45, "about a minute ago"},
      {89, "about a minute ago"},
      {90, "1 minute ago"},
      {2699, "44 minutes ago"},
      {2700, "about an hour ago"},
      {5399, "about an hour ago"},
      {5400, "1 hour ago"},
      {86399, "23 hours ago"},
      {86400, "a day ago"},
      {60 * 3600, "2 days ago"},
      {84 * 3600, "4 days ago"},
      {44 * 86400, "about a month ago"},
      {364 * 86400, "12 months ago"},
      {499 * 86400, "about a year ago"},
      {500 * 86400, "1 year ago"},
      {quint32(-5), "136 years ago"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(fx.lang->secondsago(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(Lookup, RussianTextsAndTransliteration)
{
  TLookupFixture ru("", "ru");
  const std::pair<quint32, const char*> cases[] = {

      {90, "1 минуту назад"},
      {180, "3 минуты назад"},
      {300, "5 минут назад"},
      {7200, "2 часа назад"},
      {5 * 86400, "5 дней назад"},
      {3 * 365 * 86400, "3 года назад"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(ru.lang->secondsago(seconds), QString::fromUtf8(text)) << seconds;
  EXPECT_TRUE(ru.lang->translitexists());

  TLookupFixture latin("", "ru", true);
  EXPECT_EQ(latin.lang->secondsago(3 * 365 * 86400), u"3 goda nazad"_s);
  EXPECT_EQ(latin.global->translit(u"Щука, Hello!"_s), u"Ŝuka, Hello!"_s);
  TLookupFixture english("", "en", true);
  EXPECT_FALSE(english.lang->translitexists());
  EXPECT_EQ(english.lang->translit(u"Ёлка"_s), u"Jolka"_s);
}
