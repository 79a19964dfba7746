// The general settings: defaults of a fresh data folder, the golden file, value lists, device
// lists, handlers and the published connection settings.
#include "config/GeneralSettings.h"

#include "config/AudioDeviceList.h"
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/ConnectionSettings.h"
#include "config/IniText.h"
#include "config/ScriptWriteScope.h"
#include "config/SettingsFile.h"
#include "core/Dirs.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A device list that answers from plain string lists and counts every question. The counter is
// mutable because the interface methods are const, and it lets a test prove that nobody has asked
// yet.
class TFakeAudio : public IAudioDeviceList {
public:
  QStringList outputs;
  QStringList inputs;
  QStringList channels;
  bool recording = true;

  // How often the lists were asked for.
  mutable int asked = 0;

  std::optional<QString> outputDevice(int n) const override { return at(outputs, n); }
  bool recordingAvailable() const override
  {
    ++asked;
    return recording;
  }
  std::optional<QString> inputDevice(int n) const override { return at(inputs, n); }
  std::optional<QString> inputChannel(int n) const override { return at(channels, n); }

private:
  // An index past the end gives no value, which is how a caller walking up from 0 learns where the
  // list stops. That last probe is counted too, so even an empty list leaves a trace once it is
  // read. The index must not be negative.
  std::optional<QString> at(const QStringList& list, int n) const
  {
    ++asked;
    return n < list.size() ? std::optional<QString>(list[n]) : std::nullopt;
  }
};

// The choices pair a code with the shown name, and the last member is the system language. Russian
// stands second, so the language setting defaults to 1.
const TLanguageChoice kLanguages = {{u"en=English"_s, u"ru=Русский"_s}, u"ru"_s};

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value is returned as text, so a Boolean reads True and an enumeration reads as its number,
// not its name. An unknown parameter name raises the error from Get.
QString valueText(TConfigManager& set, const char16_t* section, const char16_t* name)
{
  return varToStr(set.get(QStringView(section))->Get(QStringView(name))->GetValue());
}

} // namespace

TEST(GeneralSettings, FreshDataFolderGivesTheGoldenFileAfterOneChange)
{
  QTemporaryDir data;
  // Dirs is global, so the test keeps a copy and puts it back at its end; later tests would
  // otherwise use a deleted temporary folder.
  const TDirs saved = Dirs;
  Dirs.Data = data.path();
  // The development path takes its default from this directory, so it has to be set before the
  // settings are registered.
  Dirs.Dev = data.path() + u"/developer"_s;
  TFakeAudio audio;
  audio.outputs = {u"No sound"_s, u"Speakers"_s};
  TConfigManager conf(u"app"_s);
  ASSERT_TRUE(registerGeneralSettings({}, conf, kLanguages, &audio));
  // The data folder is new and holds no settings file, so loading must leave every default in
  // place.
  TSettingsFile::Load(conf, false);
  const std::tuple<const char16_t*, const char16_t*, QString> defaults[] = {
      {u"init", u"language", u"1"_s},
      {u"init", u"audiodevice_out_volume", u"0.1"_s},
      {u"accessibility", u"blind_mode", u"True"_s},
      {u"accessibility", u"speech_mode", u"1"_s},
      {u"games", u"send_voice_method", u"9"_s},
      {u"games", u"set_of_chess_pieces", u"44"_s},
      {u"games", u"set_of_cards_in_deck", u"5"_s},
      {u"development", u"path", Dirs.Dev},
  };
  for (const auto& [section, name, value] : defaults)
    EXPECT_EQ(valueText(conf, section, name), value) << QString::fromUtf16(name).toStdString();
  TSettingsFile::Save(conf);
  EXPECT_FALSE(QFile::exists(data.path() + u"/config/app.ini"_s)) << "all defaults: no file";

  // Two settings leave their defaults, the volume 0.1 and the chess set 44, which is enough for a
  // file to be written. Its bytes must match the stored sample.
  conf.get(u"init")->pSetParamValue(u"audiodevice_out_volume", 0.5);
  conf.get(u"games")->pSetParamValue(u"set_of_chess_pieces", 3);
  TSettingsFile::Save(conf);
  EXPECT_EQ(readFile(data.path() + u"/config/app.ini"_s), readFile(VYND_TEST_DATA "/app_golden.ini"));
  Dirs = saved;
}

TEST(GeneralSettings, ValueLists)
{
  TFakeAudio audio;
  audio.outputs = {u"No sound"_s, u"Speakers"_s};
  audio.inputs = {u"Mic"_s};
  audio.channels = {u"Line"_s, u"Front"_s};
  TConfigManager conf(u"app"_s);
  registerGeneralSettings({}, conf, {{u"en=English"_s, u"ru=Русский"_s}, u"xx"_s}, &audio);
  TConfigSection* init = conf.get(u"init");
  EXPECT_EQ(init->Get(u"language")->Enums(), (QStringList{u"english"_s, u"русский"_s}));
  EXPECT_EQ(varToInteger(init->Get(u"language")->GetValue()), 0) << "an unlisted system language";
  // The names begin with an entry for the default device, so the reported devices start at
  // position 1. The first output is listed as nosound, while Speakers keeps its capitals.
  EXPECT_EQ(init->Get(u"audiodevice_out")->Enums(), (QStringList{u"default"_s, u"nosound"_s, u"Speakers"_s}));
  EXPECT_EQ(init->Get(u"audiodevice_in")->Enums(), (QStringList{u"default"_s, u"Mic"_s}));
  EXPECT_EQ(init->Get(u"audiochannel_in")->Enums(), (QStringList{u"default"_s, u"Line"_s, u"Front"_s}));
  EXPECT_EQ(*conf.get(u"accessibility")->pGetEnums(u"speech_mode"),
            (QStringList{u"live_regions"_s, u"libtolk"_s, u"oldapi"_s}));
  const std::pair<const char16_t*, qsizetype> counts[] = {{u"prefix_waiting_room", 13},
                                                          {u"send_voice_method", 23},
                                                          {u"set_of_chess_pieces", 47},
                                                          {u"set_of_cards_in_deck", 7}};
  for (const auto& [name, count] : counts)
    EXPECT_EQ(conf.get(u"games")->pGetEnums(QStringView(name))->size(), count);
  EXPECT_EQ(conf.get(u"games")->pGetEnums(u"prefix_waiting_room")->back(), u"💚"_s);
  // Position 44 is the default of this setting, so inserting a name before it would silently
  // change which set new users get.
  EXPECT_EQ(conf.get(u"games")->pGetEnums(u"set_of_chess_pieces")->at(44), u"tournament_metal"_s);

  // Without recording the input lists stay empty, not even "default".
  audio.recording = false;
  // A second set is needed because the first has already filled its input names from the earlier
  // answers.
  TConfigManager silent(u"app"_s);
  registerGeneralSettings({}, silent, kLanguages, &audio);
  EXPECT_TRUE(silent.get(u"init")->Get(u"audiodevice_in")->Enums().isEmpty());
  EXPECT_TRUE(silent.get(u"init")->Get(u"audiochannel_in")->Enums().isEmpty());
}

// Listing the devices waits for the audio device's opening: the registration does not ask for
// the lists, and a settings file with the defaults does not either; one that names devices reads
// them by name and writes the same names back.
TEST(GeneralSettings, TheDeviceListsAreAskedForWhenFirstRead)
{
  TFakeAudio audio;
  audio.outputs = {u"No sound"_s, u"Speakers"_s};
  audio.inputs = {u"Mic"_s};
  TConfigManager conf(u"app"_s);
  registerGeneralSettings({}, conf, kLanguages, &audio);
  // The text sets only a setting that has nothing to do with devices, and the save that follows
  // meets device settings still at their defaults. Neither step needs a name, so the counter must
  // stay at 0.
  TSettingsFile::LoadFromText(conf, "[init]\r\noffline=1\r\n", false);
  TIniText defaults;
  TSettingsFile::SaveToIni(conf, defaults);
  EXPECT_EQ(audio.asked, 0);

  TConfigManager named(u"app"_s);
  registerGeneralSettings({}, named, kLanguages, &audio);
  TSettingsFile::LoadFromText(named, "[init]\r\naudiodevice_out=speakers\r\naudiodevice_in=Mic\r\n", false);
  EXPECT_GT(audio.asked, 0);
  // The file names the device in lower case and still finds it. The positions are default 0,
  // nosound 1, Speakers 2; for the input they are default 0, Mic 1.
  EXPECT_EQ(valueText(named, u"init", u"audiodevice_out"), u"2"_s);
  EXPECT_EQ(valueText(named, u"init", u"audiodevice_in"), u"1"_s);
  TIniText ini;
  TSettingsFile::SaveToIni(named, ini);
  // Saving writes the name as the device list reported it, with its capital, not as the file spelt
  // it.
  EXPECT_EQ(ini.value(u"init", u"audiodevice_out"), u"Speakers"_s);
  EXPECT_EQ(ini.value(u"init", u"audiodevice_in"), u"Mic"_s);
}

TEST(GeneralSettings, HandlersAndPublishedConnectionSettings)
{
  QStringList calls;
  TGeneralSettingsHandlers window;
  window.doConnectViaIPChanged = TConfigNotifyEvent([&](TObject*) { calls.append(u"via"_s); });
  window.doBlindModeVisualization = TConfigNotifyEvent([&](TObject*) { calls.append(u"shown"_s); });
  TConfigManager conf(u"app"_s);
  // Registration also works without a device list, so a null pointer is allowed here.
  registerGeneralSettings(window, conf, kLanguages, nullptr);
  // The blind mode handler is attached to the visualisation event only, so a plain change of the
  // setting does not call it.
  EXPECT_TRUE(bool(conf.get(u"accessibility")->Get(u"blind_mode")->OnVisualization));
  EXPECT_FALSE(bool(conf.get(u"accessibility")->Get(u"blind_mode")->OnChanged));

  const QString url = u"https://"_s + serviceDomain() + u"/file"_s;
  conf.get(u"init")->pSetParamValue(u"ip", u" 10.0.0.1 "_s);
  // An address alone changes nothing; the host is replaced only once connect_via_ip is on as well.
  EXPECT_EQ(replaceHostByIP(url), url);
  conf.get(u"init")->pSetParamValue(u"connect_via_ip", true);
  EXPECT_EQ(calls, QStringList{u"via"_s});
  // The address was entered with blanks around it, and they must be gone from the result.
  EXPECT_EQ(replaceHostByIP(url), u"https://10.0.0.1/file"_s);
  // With the switch still on, an empty address means no replacement, so the host is not swapped
  // for nothing.
  conf.get(u"init")->pSetParamValue(u"ip", u""_s);
  EXPECT_EQ(replaceHostByIP(url), url);
  // The connection settings are shared by the whole process, so the defaults are published again
  // to keep later tests from inheriting the switch.
  TConnectionSettings::publish(TConnectionSettings());
}

TEST(GeneralSettings, OnlyTheUsersFileWritesUserOnlySettingsWhileAScriptWrites)
{
  QTemporaryDir folder;
  TConfigManager conf(u"app"_s);
  registerGeneralSettings({}, conf, kLanguages, nullptr);
  TConfigSection* development = conf.get(u"development");
  // A handler of the program that follows one user-only setting with another (one the file
  // has read already).
  TConfigSection* init = conf.get(u"init");
  development->Get(u"enabled")->OnChanged =
      TConfigNotifyEvent([init](TObject*) { init->pSetParamValue(u"ip", TVariant(u"198.51.100.7"_s)); });
  // This set uses the same section and parameter names but does not mark them as user-only, which
  // shows that the restriction belongs to the registered parameter and not to its name.
  TConfigManager own(u"game"_s);
  own.get(u"development")->addLocalParam(u"path"_s, TConfigParamType::cpStr, QString(), false);
  {
    // Until the end of this block all writes count as made by a script, and those to user-only
    // settings are refused.
    const TScriptWriteScope script(true);
    EXPECT_THROW(development->pSetParamValue(u"path", TVariant(u"/"_s)), EConfigError);
    EXPECT_THROW(init->pSetParamValue(u"ip", TVariant(u"203.0.113.9"_s)), EConfigError);
    // This setting is not reserved for the user, so a script may change it.
    init->pSetParamValue(u"offline", TVariant(true));
    own.get(u"development")->pSetParamValue(u"path", TVariant(u"/"_s)); // another set's
    // The user's settings file still sets them, and what its change handlers write with it.
    QFile file(folder.path() + u"/app.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[development]\nenabled=1\n");
    // The file is closed first so that its buffered text is on disk when the load reads it.
    file.close();
    // Loading lifts the script mark for its own writes. Setting enabled runs the handler above,
    // whose write to ip falls under the same exemption although a script scope is still open.
    TSettingsFile::Load(conf, false, folder.path());
    EXPECT_EQ(valueText(conf, u"development", u"enabled"), u"True"_s);
    EXPECT_EQ(valueText(conf, u"init", u"ip"), u"198.51.100.7"_s);
    EXPECT_THROW(development->pSetParamValue(u"path", TVariant(u"/"_s)), EConfigError) << "the mark is back";
  }
  // The scope ended with the block, so the same write that was refused inside it now succeeds.
  development->pSetParamValue(u"path", TVariant(u"/srv/dev"_s)); // the program's own write
  EXPECT_EQ(valueText(conf, u"development", u"path"), u"/srv/dev"_s);
}
