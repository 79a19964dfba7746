// The four card sounds: a card picked up into a hand, turned over, thrown onto the table or
// moved elsewhere. Each kind has numbered variants in the sounds folder ("cards/pick/1.ogg" to
// "cards/pick/4.ogg", "cards/turn/1.ogg", "cards/threw/1.ogg" to "8", "cards/move/1.ogg" to "2");
// one is drawn with the scripts' random sequence (a seeded run plays the same sounds).
//
// Main thread only.
#pragma once

#include <QString>
#include <QtGlobal>

class TCardsExData;

// ORDER MATTERS: kCardSoundFolders and kCardSoundVariants follow it.
enum class TCardSound : quint8 { Pick, Turn, Threw, Move };

// The variants of each kind, numbered from 1.
inline constexpr qint32 kCardSoundVariants[] = {4, 1, 8, 2};

// The sound's name: the kind's folder, aNumber and ".ogg".
QString CardSoundName(TCardSound aKind, qint32 aNumber);

// Plays one variant of aKind from the main screen's sound store, at the sound's own volume, pan
// and frequency: pick, turn and threw from the start, move without restarting a move that still
// plays. Only when the sound store of aData's screen is enabled, aData's soundEffects is on and
// the main screen exists; the name played, or empty when none.
QString PlayCardSound(const TCardsExData& aData, TCardSound aKind);
