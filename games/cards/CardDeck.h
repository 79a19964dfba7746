// Building, shuffling and sorting a deck: the field widths a set of cards needs (DeckWidthBits
// and DeckWidths), and the shuffle's exchange count. The operations themselves are members of
// TCardsExDataItem (AddSet, cardsGameEngine, Shuffle, sort) and TCardsExData (Shuffle),
// defined in CardDeck.cpp.
//
// Decisions where the behaviour was open or the plain rule was faulty:
// - Each width is the larger of DeckWidthBits and the bits the largest value, suit or global
//   index needs: the plain rule gave too few bits for a largest value of 1 or 4 (every 4
//   became an ace) and had no value for 0.
// - A second AddSet on a card data that holds cards never narrows the widths; one that would
//   widen them raises kWidthsFixedError and adds nothing (the stored words keep their layout).
// - A shuffle step draws both positions uniformly and leaves the cards when they are equal,
//   instead of drawing the second again until it differs: an even number of exchanges of two
//   different positions (n * 5000 always is even) gives only the even half of all orders, so
//   half of the deals could never come up. The exchange count stays min(n * 5000, 500000).
// - sort exchanges a pair only when the predicate refuses (a, b) and accepts (b, a), and stops
//   after n² passes at the latest, so that a strict or inconsistent predicate cannot hang it.
//
// Any thread (plain functions).
#pragma once

#include <QString>
#include <QtGlobal>

// log2(x) + 0.5 rounded to the nearest integer with ties to even, computed exactly with
// integers: 0 for x <= 1; 2 for 2 to 4; 3 for 5 to 7; 4 for 8 to 16; ...; 8 for 128 to 256.
quint8 DeckWidthBits(quint64 aCount) noexcept;
// The number of bits a non-negative number needs (0 for 0).
quint8 BitsNeeded(quint64 aValue) noexcept;

// The shuffle makes min(n * kShuffleExchangesPerCard, kShuffleExchangesMax) exchanges: enough
// for every card to move many times, bounded so that a huge item stays fast.
inline constexpr qint64 kShuffleExchangesPerCard = 5000;
inline constexpr qint64 kShuffleExchangesMax = 500000;
qint64 ShuffleExchanges(qint64 aCardCount) noexcept;

// The status a new deck carries (exdata_status_deck_creation), and the bits a shuffle sets
// (exdata_status_shuffle, and the creation bit).
inline constexpr quint64 kExDataStatusDeckCreation = 1;
inline constexpr quint64 kExDataStatusShuffle = 2;
inline constexpr quint64 kExDataStatusCreate = 4;

// The set and count a script's member uses without arguments: ace and six to king, once.
inline constexpr qint32 kDefaultDeckValues[] = {0, 5, 6, 7, 8, 9, 10, 11, 12};

inline constexpr QStringView kWidthsFixedError = u"TCardsExDataItem.AddSet: Card widths cannot change once cards exist";
