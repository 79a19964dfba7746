// The chat panel's voice audio between its two forms: the 16-bit PCM that voice chunks carry
// and a voice entry keeps, and the 32-bit float PCM a user's voice channel plays; and the
// replay of a whole voice entry; the general settings of the voice ("games." section). Shared
// by ChatPanelVoice.cpp, ChatPanelActions.cpp and ChatRoomVoice.cpp.
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <QStringView>

class TConfigParam;
class TUser;

namespace chat_voice {

// The section of the voice settings (games.send_voice_method, games.distribute_voice_pan).
constexpr QStringView kGamesSection = u"games";
// The general setting games.<aName>; nullptr without settings or such a setting.
TConfigParam* gamesSetting(QStringView aName);

// Mono 16-bit signed little-endian samples as mono 32-bit float samples (s / 32768, so
// -32768 is -1 and 32767 just below 1). An odd last byte, half a sample, is dropped.
QByteArray pcm16ToFloat(const QByteArray& aPcm16);

// The user's channel made anew, the whole 16-bit message pushed from its start as one final
// block and played from where the new channel stands (its start).
void replay(TUser& aUser, const QByteArray& aPcm16);

} // namespace chat_voice
