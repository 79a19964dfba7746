// The shipped English and Russian texts: every key the program's code and its embedded screens
// look up has a text in both languages, the invented nicknames are lists of distinct names, and
// the miss recorder catches the lookups that fall back to their key.
#include "lang/CustomLang.h"
#include "lang/LangMissRecorder.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/FormatText.h"
#include "lang/TextProcessor.h"
#include "tests/TestRowName.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// The shipped language loaded by its code, with the two settings a load reads.
struct TShippedLang {
  explicit TShippedLang(const QString& code)
  {
    settings.get(u"init")->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, false, true);
    settings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, false, true);
    lang.setSettings(&settings);
    for (qint32 i = 0; i < lang.GetCount(); ++i) {
      if (lang.nameFromIndex(i) == code)
        loaded = lang.init(i);
    }
  }
  QTemporaryDir data;
  TConfigManager settings{u"app"_s};
  TCustomLang lang{TLangSetup{data.path() + u"/langs"_s, data.path() + u"/config"_s, u"en"_s}};
  bool loaded = false;
};

const char* const kLanguages[] = {"en", "ru"};

// The enumeration texts of the application shell (presence, subscription, room mode), the
// screens' own keys, the network thread's messages and the embedded screens' texts and control
// names. A key is looked up as it stands, then with "_app_" in front.
const char* const kKeys[] = {
    // Presence, subscription and room mode.
    "_app_userstatus_offline",
    "_app_userstatus_away",
    "_app_userstatus_online",
    "_app_userstatus_wait",
    "_app_userstatus_play",
    "_app_userstatus_onsite",
    "_app_subscribe_to",
    "_app_subscribe_from",
    "_app_subscribe_remove",
    "_app_subscribe_noAuthd",
    "_app_server_status_new",
    "_app_server_status_waiting",
    "_app_server_status_playing",
    "_app_server_status_hidden",
    "_app_server_status_closed",
    "_app_server_status_replacing",
    // The screens' code.
    "_app_error_authentication",
    "_app_update_manual",
    "please_wait",
    // The room's settings panel.
    "request_for_additional_parameters",
    "and_that",
    "nicknames_male",
    "nicknames_female",
    "nicknames_neuter",
    "userstatus_invisible",
    "userstatus_offline",
    "userstatus_online",
    "connect",
    "authorize",
    "language_constants",
    "announce",
    "announce_statusbar",
    // The room's status bar, menus, manager and mode.
    "announce_prev_statusbar",
    "no_more_saved_status_bars",
    "manage",
    "room_hide_show",
    "_app_show_room",
    "_app_hide_room",
    "_app_available_to_manager_only",
    "room_closed_by_admin",
    "room_closed_after_downtime",
    // The room's settings panel as a screen reader reads it: its check box and its button.
    "hide",
    "done",
    // The chat room's switch of the member's own chat.
    "chat_on_off",
    "_app_chat_disable",
    "_app_chat_enable",
    // The chat panel: its controls, history menu, entries and hints.
    "message",
    "send",
    "voice",
    "_app_history_of_chat",
    "add_to_friend",
    "sharerating",
    "remove_from_friend",
    "block_unblock",
    "block_user",
    "unblock_user",
    "someone",
    "personal_pronoun",
    "i_join",
    "i_leave",
    "_app_user_Joins",
    "_app_user_leaves",
    "_app_user_voice_message",
    "and",
    "set_viewer_only",
    "unset_viewer_only",
    "chat_on",
    "chat_off",
    "cap_invisible_on",
    "cap_invisible_off",
    "not_enough_runits",
    // The game lobby.
    "select_candidate_players",
    "bot",
    "add_bot",
    "invite_friends",
    "users_select_all",
    "player_list",
    "move_up",
    "move_down",
    "this_game_is_fee",
    "hold_button_for_voice",
    "_app_stop",
    "_app_voice",
    "development",
    "developmentconnect_client",
    "start",
    "close",
    "downloader",
    "error_bit_depth",
    "error_major_version",
    "userrole_user",
    "userrole_moder",
    "userrole_admin",
    "userrole_manager",
    // The game room's menus, player announcements, status line and title.
    "game",
    "giveup",
    "draw",
    "rules",
    "click_again_to_chat_on",
    "user_giveup",
    "user_defeat",
    "user_became_bot",
    "game_over",
    "prepare",
    "offline",
    "team_name1",
    "team_name2",
    "team_name3",
    "team_name4",
    "team_name5",
    "team_name6",
    "team_name7",
    "team_name8",
    // The network thread and the service connection.
    "error_connection",
    "confirmation_code_info",
    "error_conflict_authorization",
    "altauth_wait",
    "_app_error_connection",
    "_app_error_xml_data",
    "_app_synchronizer",
    "_app_cancel",
    // The room's synchronisation: a refused change and a counter that would go back.
    "error_synchronize_data",
    "error_invalid_custom_id",
    // The game room's change rules.
    "available_to_manager_only",
    "choose_an_offline_game_mode",
    "unacceptable_count_players",
    "bet_too_small",
    "bet_too_big",
    "error_viewer_only_for_player",
    "no_resources_available",
    // The game room screen: leaving a running game, the sentence of player counts and the
    // status button's offer.
    "click_again_to_giveup_and_getout",
    "count_players_requires_etc",
    "count_players_requires_from_x_to_y",
    "or",
    "ready_to_play",
    // The game reactions: a draw by agreement, draw offers and the hurry alert.
    "game_over_after_draw",
    "user_offer_draw_of",
    "user_accept_draw",
    "draw_details_",
    "hurry_alert",
    "hurry_warning",
    // The turn time-outs, wake, draw offers and the status button's offers.
    "error_no_net",
    "user_timeout",
    "user_timeout_again",
    "user_timeout_anyway",
    "hurry",
    "defeat",
    "i_accept_it",
    "play_again",
    // The card-table layouts' captions and the announce menu.
    "card_out",
    "card_deck",
    "on_table",
    "my_cards",
    "announce_timeout",
    "announce_description",
    "announce_bet",
    "announce_info_about_players",
    "announce_basic_params",
    "no",
    // The embedded screens.
    "login_title",
    "phone",
    "code",
    "phone_required",
    "sign_in",
    "sign_in_vkid",
    "work_offline",
    "register",
    "forgot_password",
    "contact_us",
    "news",
    "quit",
    "wait_title",
    "wait_signing_in",
    "wait_altauth",
    "cancel",
    "offline_title",
    "offline_info",
    "offline_no_games",
    "games",
    "dialogs",
    "go_online",
    "updater_title",
    "updater_info",
    "update",
    "later",
    "logout",
    "register_title",
    "password_title",
    "contact_us_title",
    "news_title",
    "back",
    // The game room's parameters and the names of the roles and genders of its enumerations.
    "bet",
    "chat",
    "viewer_only",
    "viewer",
    "player",
    "male",
    "female",
    "neuter",
    // The game content: card panels, card engine, chess, refusals and dice.
    "hidden_card",
    "no_cards",
    "num_of_cards",
    "no_data_to_show",
    "out_of",
    "selected",
    "card_value_ace",
    "card_value_two",
    "card_value_three",
    "card_value_four",
    "card_value_five",
    "card_value_six",
    "card_value_seven",
    "card_value_eight",
    "card_value_nine",
    "card_value_ten",
    "card_value_jack",
    "card_value_queen",
    "card_value_king",
    "card_value_joker",
    "card_suit_spade",
    "card_suit_club",
    "card_suit_diamond",
    "card_suit_heart",
    "pieces",
    "pawn",
    "knight",
    "bishop",
    "rook",
    "archbishop",
    "chancelor",
    "queen",
    "king",
    "white",
    "black",
    "not_your_turn",
    "invalid_board_size_change",
    "nothing_is_selected",
    "_app_rolls",
    "_app_card_value_one",
    "_app_card_value_two",
    "_app_card_value_three",
    "_app_card_value_four",
    "_app_card_value_five",
    "_app_card_value_six",
    "_app_card_value_joker",
    "_app_card_value_unknown",
    "_app_card_suit_heart",
    "_app_card_suit_spade",
    "_app_card_suit_club",
    "_app_card_suit_diamond",
    "_app_card_suit_unknown",
    "plus",
    "minus",
    "divide",
    "multiply",
    "question",
    "dollar",
    "health",
    "danger",
    "force",
    "attack",
    "protection",
    "dexterity",
    "bat",
    // The card sets and the chess piece sets, captioned by their plain names.
    "bonded",
    "fortune",
    "french",
    "luck",
    "nox",
    "port",
    "standard",
    "adventurer",
    "alpha",
    "berlin",
    "cardinal",
    "cases",
    "cheq",
    "chess24",
    "chess7",
    "chess_samara",
    "chesscom",
    "chessnut",
    "companion",
    "condal",
    "dash",
    "dilena",
    "dubrovny",
    "fantasy",
    "fresca",
    "glass",
    "graffiti",
    "graffiti_light",
    "kingdom",
    "kosal",
    "leipzig",
    "letter",
    "lucena",
    "maestro",
    "magnetic",
    "marble",
    "maya",
    "mediaeval",
    "merida",
    "metro",
    "pirouetti",
    "pixel",
    "reilly",
    "riohacha",
    "shapes",
    "spatial",
    "staunty",
    "symbol",
    "symmetric",
    "tatiana",
    "tournament",
    "tournament_metal",
    "uscf",
    "wikipedia",
};

// Game words (and the chat's "and", and a room's "offline") whose English text is the key itself, plain and lower
// case like every spoken game word ("white pawn", "2 cards"); in every other language, and
// for every other key, a text equal to its key means the key was never translated.
const std::set<std::string_view> kEnglishTextIsTheKey = {
    "selected", "pieces", "pawn",       "knight",    "bishop", "rook",     "archbishop", "queen",   "king",
    "white",    "black",  "plus",       "minus",     "divide", "multiply", "dollar",     "health",  "danger",
    "force",    "attack", "protection", "dexterity", "bat",    "and",      "or",         "offline",
};

class ShippedTexts : public testing::TestWithParam<const char*> {};

TEST_P(ShippedTexts, KeyHasATextInEveryLanguage)
{
  const QString key = QString::fromLatin1(GetParam());
  for (const char* code : kLanguages) {
    TShippedLang shipped(QString::fromLatin1(code));
    ASSERT_TRUE(shipped.loaded) << code;
    TLangMissRecorder misses;
    EXPECT_TRUE(shipped.lang.exists(key, nullptr)) << code;
    const QString text = shipped.lang.get(key, 0, false);
    if (std::string_view(code) == "en" && kEnglishTextIsTheKey.contains(GetParam()))
      EXPECT_EQ(text, key) << code;
    else
      EXPECT_NE(text, key) << code;
    EXPECT_FALSE(text.trimmed().isEmpty()) << code;
    EXPECT_EQ(misses.keys(), QStringList()) << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         ShippedTexts,
                         testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return test_rows::rowName(std::string_view(row.param));
                         });

// Each key stands once in each shipped language file: a second line of one key (a block that
// two merged changes both added) hides which text is read, and a later edit of one of them
// does nothing.
TEST(ShippedTexts, EachKeyStandsOnceInAFile)
{
  for (const char* name : {"LANG_EN", "LANG_RU"}) {
    QFile file(u":/content/lang/"_s + QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QSet<QString> keys;
    QStringList twice;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
      const qsizetype equals = line.indexOf(u'=');
      if (line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'[') || equals <= 0)
        continue;
      const QString key = line.left(equals).trimmed().toLower();
      if (keys.contains(key))
        twice << key;
      keys.insert(key);
    }
    EXPECT_EQ(twice.join(u", "_s).toStdString(), "") << name;
  }
}

// The grammar of the game texts: number forms, gender prefixes and agreement, two numbers.
struct TGrammarRow {
  const char* Name;
  const char* Code;
  std::function<QString(TCustomLang&)> Text;
  QString Expected;
};
void PrintTo(const TGrammarRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameGrammar : public testing::TestWithParam<TGrammarRow> {};

TEST_P(GameGrammar, ReadsAsALanguageWants)
{
  TShippedLang shipped(QString::fromLatin1(GetParam().Code));
  ASSERT_TRUE(shipped.loaded);
  TLangMissRecorder misses;
  EXPECT_EQ(GetParam().Text(shipped.lang), GetParam().Expected);
  EXPECT_EQ(misses.keys(), QStringList());
}

// A piece as the chess engine names it: the colour word in the piece's gender (its raw text's
// prefix, else the default), then the piece word.
QString pieceCaption(TCustomLang& lang, const QString& colour, const QString& piece, qint8 defaultGender)
{
  const qint8 gender = checkgender(lang.getsrc(piece), defaultGender);
  QString word = lang.get(piece, 0, false);
  applyGenderPrefix(word, 0);
  return lang.get(colour, gender, false) + u' ' + word;
}

QString outOf(TCustomLang& lang)
{
  return FormatText(lang.get(u"out_of"_s, 0, false), {TVariant(qint32(3)), TVariant(qint32(5))});
}

// A draw announcement about a player of that gender (4 added: the local player) and name.
QString drawText(TCustomLang& lang, const QString& key, qint8 gender, const QString& name)
{
  return FormatText(lang.get(key, gender, false), {TVariant(name)});
}
QString hurryWarning(TCustomLang& lang, qint32 left)
{
  return lang.getNum(u"hurry_warning"_s, 0, left);
}

INSTANTIATE_TEST_SUITE_P(
    Forms,
    GameGrammar,
    testing::Values(
        TGrammarRow{
            "RussianOneCard", "ru", [](TCustomLang& l) { return l.getNum(u"num_of_cards"_s, 0, 1); }, u"1 карта"_s},
        TGrammarRow{
            "RussianTwoCards", "ru", [](TCustomLang& l) { return l.getNum(u"num_of_cards"_s, 0, 2); }, u"2 карты"_s},
        TGrammarRow{
            "RussianFiveCards", "ru", [](TCustomLang& l) { return l.getNum(u"num_of_cards"_s, 0, 5); }, u"5 карт"_s},
        TGrammarRow{
            "EnglishTwoCards", "en", [](TCustomLang& l) { return l.getNum(u"num_of_cards"_s, 0, 2); }, u"2 cards"_s},
        TGrammarRow{
            "EnglishOneCard", "en", [](TCustomLang& l) { return l.getNum(u"num_of_cards"_s, 0, 1); }, u"1 card"_s},
        TGrammarRow{"RussianPawnIsFeminine",
                    "ru",
                    [](TCustomLang& l) { return QString::number(checkgender(l.getsrc(u"pawn"_s), 0)); },
                    u"1"_s},
        TGrammarRow{"RussianRookIsFeminine",
                    "ru",
                    [](TCustomLang& l) { return QString::number(checkgender(l.getsrc(u"rook"_s), 0)); },
                    u"1"_s},
        TGrammarRow{"RussianKnightIsMasculine",
                    "ru",
                    [](TCustomLang& l) { return QString::number(checkgender(l.getsrc(u"knight"_s), 0)); },
                    u"0"_s},
        TGrammarRow{"RussianWhitePawn",
                    "ru",
                    [](TCustomLang& l) { return pieceCaption(l, u"white"_s, u"pawn"_s, 1); },
                    u"белая пешка"_s},
        TGrammarRow{"RussianBlackKnight",
                    "ru",
                    [](TCustomLang& l) { return pieceCaption(l, u"black"_s, u"knight"_s, 0); },
                    u"чёрный конь"_s},
        TGrammarRow{"EnglishWhitePawn",
                    "en",
                    [](TCustomLang& l) { return pieceCaption(l, u"white"_s, u"pawn"_s, 1); },
                    u"white pawn"_s},
        TGrammarRow{
            "RussianSelectedDie", "ru", [](TCustomLang& l) { return l.get(u"selected"_s, 2, false); }, u"выбрано"_s},
        TGrammarRow{"EnglishOutOf", "en", outOf, u"3 of 5"_s},
        TGrammarRow{"RussianOutOf", "ru", outOf, u"3 из 5"_s},
        TGrammarRow{"EnglishOtherOffersADraw",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"user_offer_draw_of"_s, 1, u"Ann"_s); },
                    u"Ann offers a draw"_s},
        TGrammarRow{"EnglishYouOfferADraw",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"user_offer_draw_of"_s, 4, u"You"_s); },
                    u"You offer a draw"_s},
        TGrammarRow{"RussianSheOffersADraw",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_offer_draw_of"_s, 1, u"Анна"_s); },
                    u"Анна предлагает ничью"_s},
        TGrammarRow{"RussianYouOfferADraw",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_offer_draw_of"_s, 4, u"Вы"_s); },
                    u"Вы предлагаете ничью"_s},
        TGrammarRow{"RussianSheAgreedToADraw",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_accept_draw"_s, 1, u"Анна"_s); },
                    u"Анна согласилась на ничью"_s},
        TGrammarRow{"RussianYouAgreedToADraw",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_accept_draw"_s, 4, u"Вы"_s); },
                    u"Вы согласились на ничью"_s},
        TGrammarRow{"EnglishDrawDetails",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"draw_details_"_s, 0, u"Shift+Esc"_s); },
                    u"Press \"Shift+Esc\" to agree, continue your game or wait…"_s},
        TGrammarRow{"EnglishOneRushLeft",
                    "en",
                    [](TCustomLang& l) { return hurryWarning(l, 1); },
                    u"With 1 more rush you will lose…"_s},
        TGrammarRow{"EnglishThreeRushesLeft",
                    "en",
                    [](TCustomLang& l) { return hurryWarning(l, 3); },
                    u"With 3 more rushes you will lose…"_s},
        TGrammarRow{"RussianOneWarningLeft",
                    "ru",
                    [](TCustomLang& l) { return hurryWarning(l, 1); },
                    u"Ещё 1 предупреждение — и вы проиграете…"_s},
        TGrammarRow{"RussianTwoWarningsLeft",
                    "ru",
                    [](TCustomLang& l) { return hurryWarning(l, 2); },
                    u"Ещё 2 предупреждения — и вы проиграете…"_s},
        TGrammarRow{"RussianFiveWarningsLeft",
                    "ru",
                    [](TCustomLang& l) { return hurryWarning(l, 5); },
                    u"Ещё 5 предупреждений — и вы проиграете…"_s},
        // The late players' sentence: one player in his gender, several in the plural.
        TGrammarRow{"EnglishOneLatePlayer",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"user_timeout"_s, 0, u"Bob"_s); },
                    u"Bob is taking too long to move"_s},
        TGrammarRow{"EnglishTwoLatePlayers",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"user_timeout"_s, 3, u"Bob, Ann"_s); },
                    u"Bob, Ann are taking too long to move"_s},
        TGrammarRow{"EnglishLatePlayerMayBeDefeated",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"user_timeout_anyway"_s, 0, u"Bob"_s); },
                    u"Bob still has not moved and can be declared defeated"_s},
        TGrammarRow{"RussianSheIsLateAgain",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_timeout_again"_s, 1, u"Анна"_s); },
                    u"Анна снова слишком долго думает над ходом"_s},
        TGrammarRow{"RussianTheyMayBeDefeated",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_timeout_anyway"_s, 3, u"Боб, Анна"_s); },
                    u"Боб, Анна так и не сделали ход: можно засчитать поражение"_s},
        TGrammarRow{"RussianSheAgrees",
                    "ru",
                    [](TCustomLang& l) { return l.get(u"i_accept_it"_s, 1, false); },
                    u"Я согласна"_s},
        TGrammarRow{
            "RussianHeAgrees", "ru", [](TCustomLang& l) { return l.get(u"i_accept_it"_s, 0, false); }, u"Я согласен"_s},
        // The lobby's hint is read in the local user's gender moved by two.
        TGrammarRow{"RussianLobbyHintToAMan",
                    "ru",
                    [](TCustomLang& l) { return l.get(u"select_candidate_players"_s, 0 + 2, false); },
                    u"Вы ведущий комнаты: отметьте кандидатов, которые будут играть, и нажмите «Старт»."_s},
        TGrammarRow{"RussianLobbyHintToAWoman",
                    "ru",
                    [](TCustomLang& l) { return l.get(u"select_candidate_players"_s, 1 + 2, false); },
                    u"Вы ведущая комнаты: отметьте кандидатов, которые будут играть, и нажмите «Старт»."_s},
        // Who gave up, lost or left his seat to a bot, in that player's gender (4 added: the
        // local player).
        TGrammarRow{"RussianSheGaveUp",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_giveup"_s, 1, u"Анна"_s); },
                    u"Анна сдалась"_s},
        TGrammarRow{"RussianYouGaveUp",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_giveup"_s, 4, u"Вы"_s); },
                    u"Вы сдались"_s},
        TGrammarRow{"RussianHeLost",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_defeat"_s, 0, u"Иван"_s); },
                    u"Иван проиграл"_s},
        TGrammarRow{"RussianYouLost",
                    "ru",
                    [](TCustomLang& l) { return drawText(l, u"user_defeat"_s, 5, u"Вы"_s); },
                    u"Вы проиграли"_s},
        TGrammarRow{"RussianABotPlaysForHer",
                    "ru",
                    [](TCustomLang& l) { return l.get(u"user_became_bot"_s, 1, false); },
                    u"Вместо неё играет бот"_s},
        TGrammarRow{"RussianABotPlaysForYou",
                    "ru",
                    [](TCustomLang& l) { return l.get(u"user_became_bot"_s, 4, false); },
                    u"Вместо вас играет бот"_s},
        TGrammarRow{"EnglishYouGaveUp",
                    "en",
                    [](TCustomLang& l) { return drawText(l, u"user_giveup"_s, 4, u"You"_s); },
                    u"You gave up"_s},
        TGrammarRow{"EnglishABotPlaysForHim",
                    "en",
                    [](TCustomLang& l) { return l.get(u"user_became_bot"_s, 0, false); },
                    u"A bot plays for him"_s},
        TGrammarRow{"EnglishABotPlaysForYou",
                    "en",
                    [](TCustomLang& l) { return l.get(u"user_became_bot"_s, 6, false); },
                    u"A bot plays for you"_s},
        TGrammarRow{
            "EnglishFeeSentence",
            "en",
            [](TCustomLang& l) { return FormatText(l.get(u"this_game_is_fee"_s, 0, false), {TVariant(u"1 runit"_s)}); },
            u"This is a fee game: each game costs 1 runit."_s}),
    [](const testing::TestParamInfo<TGrammarRow>& row) { return std::string(row.param.Name); });

struct TNicknameRow {
  const char* Key;
  qsizetype Count;
};
void PrintTo(const TNicknameRow& row, std::ostream* out)
{
  *out << row.Key;
}

class Nicknames : public testing::TestWithParam<TNicknameRow> {};

TEST_P(Nicknames, DistinctNamesInEveryLanguage)
{
  for (const char* code : kLanguages) {
    TShippedLang shipped(QString::fromLatin1(code));
    ASSERT_TRUE(shipped.loaded) << code;
    const QStringList names = shipped.lang.get(QString::fromLatin1(GetParam().Key), 0, false).split(u'/');
    QSet<QString> distinct;
    for (const QString& name : names) {
      EXPECT_EQ(name, name.trimmed()) << code;
      EXPECT_FALSE(name.isEmpty()) << code;
      distinct.insert(name.toLower());
    }
    EXPECT_EQ(names.size(), GetParam().Count) << code;
    EXPECT_EQ(distinct.size(), names.size()) << code << ": a name repeats";
  }
}

INSTANTIATE_TEST_SUITE_P(Lists,
                         Nicknames,
                         testing::Values(TNicknameRow{"nicknames_male", 12},
                                         TNicknameRow{"nicknames_female", 15},
                                         TNicknameRow{"nicknames_neuter", 9}),
                         [](const testing::TestParamInfo<TNicknameRow>& row) {
                           return test_rows::rowName(std::string_view(row.param.Key));
                         });

// What a lookup records: (key looked up, misses expected).
struct TMissRow {
  const char* Name;
  QString Key;
  QStringList Misses;
};
void PrintTo(const TMissRow& row, std::ostream* out)
{
  *out << row.Name;
}

class MissRecorder : public testing::TestWithParam<TMissRow> {};

TEST_P(MissRecorder, RecordsOnlyTheKeysThatFellBack)
{
  TShippedLang shipped(u"en"_s);
  ASSERT_TRUE(shipped.loaded);
  TLangMissRecorder misses;
  shipped.lang.get(GetParam().Key, 0, false);
  shipped.lang.get(GetParam().Key, 0, false);
  EXPECT_EQ(misses.keys(), GetParam().Misses);
}

INSTANTIATE_TEST_SUITE_P(Lookups,
                         MissRecorder,
                         testing::Values(TMissRow{"KeyFound", u"sign_in"_s, {}},
                                         TMissRow{"FoundWithThePrefix", u"quit"_s, {}},
                                         TMissRow{"KeyMissingRecordedOnce", u"no_such_key"_s, {u"no_such_key"_s}},
                                         TMissRow{
                                             "ComposedKeysEachLookedUp", u"sign_in#no_such_key"_s, {u"no_such_key"_s}},
                                         TMissRow{"BlankKeyIsNoMiss", u" "_s, {}}),
                         [](const testing::TestParamInfo<TMissRow>& row) { return std::string(row.param.Name); });

TEST(MissRecorder, NumberFormLooksUpItsKeyOnly)
{
  TShippedLang shipped(u"en"_s);
  ASSERT_TRUE(shipped.loaded);
  TLangMissRecorder misses;
  EXPECT_EQ(shipped.lang.getNum(u"runits"_s, 0, 5), u"runits"_s);
  EXPECT_EQ(misses.keys(), QStringList());
  shipped.lang.getNum(u"no_such_count"_s, 0, 5);
  EXPECT_EQ(misses.keys(), QStringList{u"no_such_count"_s});
  misses.clear();
  EXPECT_EQ(misses.keys(), QStringList());
}

TEST(MissRecorder, NoLanguageLoadedEveryLookupMisses)
{
  QTemporaryDir data;
  TCustomLang lang(TLangSetup{data.path(), data.path(), u"en"_s});
  TLangMissRecorder misses;
  EXPECT_EQ(lang.get(u"sign_in"_s, 0, false), u"sign_in"_s);
  EXPECT_EQ(misses.keys(), QStringList{u"sign_in"_s});
}

TEST(MissRecorder, OneAtATime)
{
  TLangMissRecorder first;
  EXPECT_THROW(TLangMissRecorder second, std::logic_error);
}

} // namespace
