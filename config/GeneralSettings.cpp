// The general settings schema: one table row per parameter, in the order the settings panel
// and the settings file follow.
#include "config/GeneralSettings.h"

#include "config/AudioDeviceList.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/ConnectionSettings.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using T = TConfigParamType;
using THandler = TConfigNotifyEvent TGeneralSettingsHandlers::*;

// How an enumeration gets its value list.
enum class TValues { none, names, language, outputDevices, inputDevices, inputChannels };

struct TRow {
  QString section;
  QString name;
  T kind;
  TVariant def;
  bool panel;
  THandler changed = nullptr;
  THandler shown = nullptr;
  TValues values = TValues::none;
  QStringList names = {};
};

const QStringList kSpeechModes = {u"live_regions"_s, u"libTolk"_s, u"oldapi"_s};
constexpr qint32 kSpeechModeLibTolk = 1;

const QStringList kWaitingRoomPrefixes = {
    u"no"_s, u"+"_s, u"&"_s, u"*"_s, u"@"_s, u"^"_s, u"w"_s, u"x"_s, u"o"_s, u"•"_s, u"✔"_s, u"✌"_s, u"💚"_s};

const QStringList kSendVoiceMethods = {
    u"disabled"_s,
    u"svm_right_alt"_s,
    u"svm_left_alt"_s,
    u"svm_right_control"_s,
    u"svm_left_control"_s,
    u"svm_any_alt"_s,
    u"svm_any_control"_s,
    u"svm_left_right_alt"_s,
    u"svm_left_right_control"_s,
    u"svm_left_right_shift"_s,
    u"svm_right_alt_control"_s,
    u"svm_left_alt_control"_s,
    u"svm_any_alt_control"_s,
    u"svm_right_alt_shift"_s,
    u"svm_left_alt_shift"_s,
    u"svm_any_alt_shift"_s,
    u"svm_right_shift_control"_s,
    u"svm_left_shift_control"_s,
    u"svm_any_shift_control"_s,
    u"svm_right_alt_shift_control"_s,
    u"svm_left_alt_shift_control"_s,
    u"svm_any_alt_shift_control"_s,
    u"svm_statusbar"_s,
};
constexpr qint32 kSvmLeftRightShift = 9;

const QStringList kChessPieces = {
    u"adventurer"_s,     u"alpha"_s,        u"berlin"_s,   u"cardinal"_s,   u"cases"_s,
    u"cheq"_s,           u"chess_samara"_s, u"chess7"_s,   u"chess24"_s,    u"chesscom"_s,
    u"chessnut"_s,       u"companion"_s,    u"condal"_s,   u"dash"_s,       u"dilena"_s,
    u"dubrovny"_s,       u"fantasy"_s,      u"fresca"_s,   u"glass"_s,      u"graffiti"_s,
    u"graffiti_light"_s, u"kingdom"_s,      u"kosal"_s,    u"leipzig"_s,    u"letter"_s,
    u"lucena"_s,         u"maestro"_s,      u"magnetic"_s, u"marble"_s,     u"maya"_s,
    u"mediaeval"_s,      u"merida"_s,       u"metro"_s,    u"pirouetti"_s,  u"pixel"_s,
    u"reilly"_s,         u"riohacha"_s,     u"shapes"_s,   u"spatial"_s,    u"staunty"_s,
    u"symbol"_s,         u"symmetric"_s,    u"tatiana"_s,  u"tournament"_s, u"tournament_metal"_s,
    u"uscf"_s,           u"wikipedia"_s,
};
constexpr qint32 kTournamentMetal = 44;

const QStringList kCardDecks = {u"bonded"_s, u"fortune"_s, u"french"_s, u"luck"_s, u"nox"_s, u"port"_s, u"standard"_s};
constexpr qint32 kPortDeck = 5;

// The position of the default language in the list; 0 when it is not listed.
qint32 languageDefault(const TLanguageChoice& lang)
{
  for (qsizetype i = 0; i < lang.items.size(); ++i) {
    if (lang.items[i].section(u'=', 0, 0).compare(lang.defaultCode, Qt::CaseInsensitive) == 0)
      return qint32(i);
  }
  return 0;
}

QString serverIp()
{
  try {
    return serviceIniValue(serviceIniText(), u"service", u"server_ip");
  } catch (const Exception&) {
    return QString();
  }
}

// The settings only the user writes, never a script. Each widens what the program trusts:
// the development section makes a folder of the user's choice a root of the path gate (path),
// lets the language files there override the shipped texts (lang_overload) and turns the
// development loaders on (enabled); init.ip and init.connect_via_ip choose the server the
// program signs in to; the section "service" holds the user's overrides of the values of
// content/service.ini (ports, certificate names, trusted senders, a CA file). A script that
// wrote one could widen its own reach for good (its set is saved) or send the user's sign-in
// elsewhere, so the parameter model refuses a script's write to them as it refuses a
// read-only parameter (TScriptWriteScope). An empty name stands for the whole section, the
// parameters it does not declare included.
struct TUserOnlySetting {
  QStringView section;
  QStringView name;
};
constexpr TUserOnlySetting kUserOnlySettings[] = {
    {u"development", u""},
    {u"service", u""},
    {u"init", u"ip"},
    {u"init", u"connect_via_ip"},
};

// ORDER SCHEMA: sections init, accessibility, development, games, privacy; parameters in the
// order of the settings panel and the file.
std::vector<TRow> schema(const TLanguageChoice& lang)
{
  using H = TGeneralSettingsHandlers;
  return {
      {u"init"_s, u"init"_s, T::cpInt, qint32(0), false},
      {u"init"_s, u"friendfilters"_s, T::cpInt64, qint64(14), false},
      {u"init"_s, u"offline"_s, T::cpBool, false, false, &H::doOfflineChanged},
      {u"init"_s, u"language"_s, T::cpEnum, languageDefault(lang), true, nullptr, nullptr, TValues::language},
      {u"init"_s, u"translit_symbols"_s, T::cpBool, false, true},
      {u"init"_s,
       u"audiodevice_out"_s,
       T::cpEnum,
       qint32(0),
       true,
       &H::doAudioDeviceOutChanged,
       nullptr,
       TValues::outputDevices},
      {u"init"_s, u"audiodevice_out_volume"_s, T::cpFloat, 0.1, true, &H::doAudioVolumeOutChanged},
      {u"init"_s,
       u"audiodevice_in"_s,
       T::cpEnum,
       qint32(0),
       true,
       &H::doAudioDeviceInChanged,
       nullptr,
       TValues::inputDevices},
      {u"init"_s,
       u"audiochannel_in"_s,
       T::cpEnum,
       qint32(0),
       true,
       &H::doAudioChannelInChanged,
       nullptr,
       TValues::inputChannels},
      {u"init"_s, u"audiodevice_in_volume"_s, T::cpFloat, 1.0, true, &H::doAudioVolumeInChanged},
      {u"init"_s, u"lastauth"_s, T::cpStr, QString(), false},
      {u"init"_s, u"close_on_back"_s, T::cpBool, true, true},
      {u"init"_s, u"connect_via_ip"_s, T::cpBool, false, false, &H::doConnectViaIPChanged},
      {u"init"_s, u"ip"_s, T::cpStr, serverIp(), false},
      {u"init"_s, u"invisible"_s, T::cpBool, false, false},
      {u"init"_s, u"deletefile"_s, T::cpStr, QString(), false},
      {u"init"_s, u"version"_s, T::cpUint, quint32(0), false},
      {u"accessibility"_s,
       u"blind_mode"_s,
       T::cpBool,
       true,
       true,
       &H::doBlindModeChanged,
       &H::doBlindModeVisualization},
      {u"accessibility"_s,
       u"prohibit_animation"_s,
       T::cpBool,
       false,
       true,
       &H::doProhibitAnimationChanged,
       &H::doProhibitAnimationVisualization},
      {u"accessibility"_s,
       u"speech_mode"_s,
       T::cpEnum,
       kSpeechModeLibTolk,
       true,
       &H::doSpeechModeChanged,
       &H::doSpeechModeVisualization,
       TValues::names,
       kSpeechModes},
      {u"accessibility"_s, u"jfw_hwnd"_s, T::cpBool, false, true, nullptr, &H::doJfwHwndVisualization},
      {u"development"_s, u"enabled"_s, T::cpBool, false, true},
      {u"development"_s, u"path"_s, T::cpStr, Dirs.Dev, true, &H::doDevelopmentPathChanged},
      {u"development"_s, u"lang_overload"_s, T::cpBool, false, true},
      {u"games"_s, u"default_room_private"_s, T::cpBool, false, true},
      {u"games"_s, u"default_chat_enabled"_s, T::cpBool, true, true},
      {u"games"_s, u"bet_allowed"_s, T::cpBool, false, false, nullptr, &H::doGamesBetAllowedVisualization},
      {u"games"_s,
       u"prefix_waiting_room"_s,
       T::cpEnum,
       qint32(0),
       true,
       nullptr,
       nullptr,
       TValues::names,
       kWaitingRoomPrefixes},
      {u"games"_s, u"limit_focused_areas"_s, T::cpBool, true, true},
      {u"games"_s, u"autofocus_after_dropping_card"_s, T::cpBool, false, true},
      {u"games"_s, u"use_punctuation_marks_for_params"_s, T::cpBool, true, true},
      {u"games"_s,
       u"send_voice_method"_s,
       T::cpEnum,
       kSvmLeftRightShift,
       true,
       nullptr,
       nullptr,
       TValues::names,
       kSendVoiceMethods},
      {u"games"_s, u"distribute_voice_pan"_s, T::cpBool, true, true},
      {u"games"_s, u"autostart_offline_games"_s, T::cpBool, false, true},
      {u"games"_s,
       u"set_of_chess_pieces"_s,
       T::cpEnum,
       kTournamentMetal,
       true,
       nullptr,
       nullptr,
       TValues::names,
       kChessPieces},
      {u"games"_s, u"set_of_cards_in_deck"_s, T::cpEnum, kPortDeck, true, nullptr, nullptr, TValues::names, kCardDecks},
      {u"privacy"_s, u"hide_blocked"_s, T::cpBool, true, true},
  };
}

TConfigParam* addRow(TConfigSection& section, const TRow& row)
{
  switch (row.kind) {
  case T::cpBool: return section.addLocalParam(row.name, row.kind, varToBoolean(row.def), row.panel);
  case T::cpInt64: return section.addLocalParam(row.name, row.kind, varToInt64(row.def), row.panel);
  case T::cpUint: return section.addLocalParam(row.name, row.kind, quint32(varToInt64(row.def)), row.panel);
  case T::cpFloat: return section.addLocalParam(row.name, row.kind, varToDouble(row.def), row.panel);
  case T::cpStr: return section.addLocalParam(row.name, row.kind, varToStr(row.def), row.panel);
  default: return section.addLocalParam(row.name, row.kind, varToInteger(row.def), row.panel);
  }
}

// Appends "default" and then the names, in the case the library reports them, until it knows
// no further one. A playback device whose name is "no sound" in any case is listed as
// "nosound".
void fillDevices(TConfigParam& param,
                 const IAudioDeviceList* audio,
                 std::optional<QString> (IAudioDeviceList::*next)(int) const)
{
  param.addEnum(u"default"_s);
  for (int n = 0; audio; ++n) {
    const std::optional<QString> name = (audio->*next)(n);
    if (!name)
      return;
    const bool noSound = next == &IAudioDeviceList::outputDevice && name->toLower() == u"no sound";
    param.addEnumAsReported(noSound ? u"nosound"_s : *name);
  }
}

} // namespace

bool isGeneralSettingsName(QStringView set)
{
  return set.compare(kGeneralSettingsName, Qt::CaseInsensitive) == 0;
}

bool isUserOnlySetting(QStringView set, QStringView section, QStringView name)
{
  if (!isGeneralSettingsName(set))
    return false;
  return std::any_of(std::begin(kUserOnlySettings), std::end(kUserOnlySettings), [&](const TUserOnlySetting& s) {
    return s.section == section && (s.name.isEmpty() || s.name == name);
  });
}

void fillOutputDevices(TConfigParam& param, const IAudioDeviceList* audio)
{
  fillDevices(param, audio, &IAudioDeviceList::outputDevice);
}

void fillInputDevices(TConfigParam& param, const IAudioDeviceList* audio)
{
  if (audio && audio->recordingAvailable())
    fillDevices(param, audio, &IAudioDeviceList::inputDevice);
}

void fillInputChannels(TConfigParam& param, const IAudioDeviceList* audio)
{
  if (audio && audio->recordingAvailable())
    fillDevices(param, audio, &IAudioDeviceList::inputChannel);
}

bool registerGeneralSettings(const TGeneralSettingsHandlers& owner,
                             TConfigManager& set,
                             const TLanguageChoice& lang,
                             const IAudioDeviceList* audio)
{
  // Numbers are written and read with "." whatever the locale: every conversion of the
  // settings files goes through the locale-free number texts of core/.
  for (const TRow& row : schema(lang)) {
    TConfigParam* param = addRow(*set.get(row.section), row);
    if (row.changed && owner.*row.changed)
      param->OnChanged = owner.*row.changed;
    if (row.shown && owner.*row.shown)
      param->OnVisualization = owner.*row.shown;
    switch (row.values) {
    case TValues::none: break;
    case TValues::names:
      for (const QString& name : row.names)
        param->addEnum(name);
      break;
    case TValues::language:
      for (const QString& item : lang.items)
        param->addEnum(item.section(u'=', 1));
      break;
    case TValues::outputDevices: param->setEnumSource([audio](TConfigParam& p) { fillOutputDevices(p, audio); }); break;
    case TValues::inputDevices: param->setEnumSource([audio](TConfigParam& p) { fillInputDevices(p, audio); }); break;
    case TValues::inputChannels: param->setEnumSource([audio](TConfigParam& p) { fillInputChannels(p, audio); }); break;
    }
  }
  // The download threads read the connection settings from a published copy.
  TConfigSection* init = set.get(u"init");
  for (const QString& name : {u"connect_via_ip"_s, u"ip"_s}) {
    TConfigParam* param = init->find(name);
    const TConfigNotifyEvent windowHandler = param->OnChanged;
    TConfigManager* conf = &set;
    param->OnChanged = TConfigNotifyEvent([conf, windowHandler](TObject* sender) {
      TConnectionSettings::publish(*conf);
      if (windowHandler)
        windowHandler(sender);
    });
  }
  TConnectionSettings::publish(set);
  return true;
}
