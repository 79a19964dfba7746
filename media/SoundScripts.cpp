// The sound layer's script surface: the classes TSound and TAudioManager (their tables end
// Sound.cpp and AudioManager.cpp), the sample flags and the sound names.
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// One row pairs a script constant with the sound it stands for. Both members are plain pointers to
// UTF-16 literals, so the whole table can be constexpr and no QString exists until
// RegisterSoundScripts converts a row.
struct TSoundName {
  // Must be null-terminated, since fromUtf16 is called without a length. The spelling reaches
  // RegisterConst unchanged, so SND_record_start and SND_RECORD_STOP keep their differing case.
  const char16_t* Constant; // in its letter case, mixed case kept (SND_voice_message)
  // The constant's string value, handed over as written, subfolder included: a script reading
  // SND_DRAW gets "games/draw.ogg". The file is not looked up or opened here.
  const char16_t* File;
};

// grep tag: ORDER SND CONSTANTS. The scripts' sound names, registered in this order (the
// first column of the table, top to bottom, then the second).
constexpr TSoundName kSoundNames[] = {
    {u"SND_ERROR", u"error.ogg"},
    {u"SND_OFFLINE", u"offline.ogg"},
    {u"SND_PHONE_CALL", u"phone_call.ogg"},
    {u"SND_DRAW", u"games/draw.ogg"},
    {u"SND_CLOCK", u"clock.ogg"},
    {u"SND_GIVEUP", u"games/giveup.ogg"},
    {u"SND_TIMEOUT", u"games/timeout.ogg"},
    {u"SND_WAKE", u"games/wake.ogg"},
    {u"SND_QUESTION", u"question.ogg"},
    {u"SND_AUTHORIZE", u"authorize.ogg"},
    {u"SND_FRIEND_OFFLINE", u"friend_offline.ogg"},
    {u"SND_FRIEND_ONLINE", u"friend_online.ogg"},
    {u"SND_FRIEND_WAIT", u"friend_wait.ogg"},
    {u"SND_FRIEND_REQUEST", u"friend_request.ogg"},
    {u"SND_REQUEST", u"request.ogg"},
    {u"SND_CLICK", u"click.ogg"},
    {u"SND_LOGO", u"logo.ogg"},
    {u"SND_NOTIFICATION", u"notification.ogg"},
    {u"SND_UPDATER", u"updater.ogg"},
    {u"SND_voice_message", u"voice_message.ogg"},
    {u"SND_record_start", u"record_start.ogg"},
    {u"SND_RECORD_STOP", u"record_stop.ogg"},
    {u"SND_MANAGER", u"manager.ogg"},
    {u"SND_MESSAGE_IN", u"message_in.ogg"},
    {u"SND_MESSAGE_OUT", u"message_out.ogg"},
    {u"SND_START_GAME", u"games/start.ogg"},
    {u"SND_OVER_GAME", u"games/over.ogg"},
    {u"SND_OPEN_GAME", u"games/open.ogg"},
    {u"SND_USER_CONNECTED", u"user_connected.ogg"},
    {u"SND_USER_DISCONNECTED", u"user_disconnected.ogg"},
    {u"SND_PLAYER", u"player.ogg"},
    {u"SND_PLAYER_SUSPENDED", u"games/suspended.ogg"},
    {u"SND_ACTIVE_PLAYER_CHANGED", u"games/active.ogg"},
    {u"SND_SKIP", u"games/skip.ogg"},
    {u"SND_PASS", u"games/pass.ogg"},
    {u"SND_SUCCESS", u"games/success.ogg"},
    {u"SND_FAIL", u"games/fail.ogg"},
    {u"SND_SUBSCRIPTION_ON", u"subscription_on.ogg"},
    {u"SND_SUBSCRIPTION_OFF", u"subscription_off.ogg"},
    {u"SND_CHAT_ON", u"chat_on.ogg"},
    {u"SND_CHAT_OFF", u"chat_off.ogg"},
    {u"SND_VIEWER_ONLY_ON", u"viewer_only_on.ogg"},
    {u"SND_VIEWER_ONLY_OFF", u"viewer_only_off.ogg"},
    {u"SND_CAP_ON", u"cap_on.ogg"},
    {u"SND_CAP_OFF", u"cap_off.ogg"},
    {u"SND_EDITOR", u"editor.ogg"},
    {u"SND_WIN", u"games/win.ogg"},
    {u"SND_LOSS", u"games/loss.ogg"},
    {u"SND_RUNITS_PLUS", u"ruplus.ogg"},
    {u"SND_RUNITS_MINUS", u"ruminus.ogg"},
    {u"SND_BEEP_SHORT", u"beep_short.ogg"},
    {u"SND_BEEP_LONG", u"beep_long.ogg"},
};
// Adding or dropping a row stops the build until this count is changed too. It checks the number
// only: swapped rows or a mistyped name still compile.
static_assert(std::size(kSoundNames) == 52);

} // namespace

// Fills the given scope with the two flags, then the sound names in table order, then the two
// classes. The pointer is used unchecked, so it must not be null.
void RegisterSoundScripts(THtScriptParser* global)
{
  // The cast makes the variant hold a 32-bit integer, whatever type the flag is declared with.
  global->RegisterConst(u"PLAY_STEREO"_s, TVariant(qint32(PLAY_STEREO)));
  global->RegisterConst(u"LOOP_STEREO"_s, TVariant(qint32(LOOP_STEREO)));
  for (const TSoundName& name : kSoundNames)
    global->RegisterConst(QString::fromUtf16(name.Constant), TVariant(QString::fromUtf16(name.File)));
  // Each class describes its own members through ScriptClassInfo, so this function names only the
  // classes.
  global->RegisterClass(TSound::ScriptClassInfo());
  global->RegisterClass(TAudioManager::ScriptClassInfo());
}
