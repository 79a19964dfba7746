// The fan layout of a card panel's list views: where each card control of a hand, a trick or a
// combined player panel lies along the panel. Cards that fit side by side are centred; cards
// short of room overlap with one step from card to card, and when less than a sixth of a card
// would show, face-down cards give up their room first so that face-up cards stay readable.
//
// The layout is arithmetic only: the panel (TCardsExPanel::layoutCards) hands in its lengths
// and, per card, whether it has a control and lies face up, and places the controls itself.
//
// Any thread (no state).
#pragma once

#include <QList>
#include <QRect>

#include <optional>

// One card of the collection, in item order.
struct TLayoutCard {
  // A card without a control takes no room and moves nothing.
  bool HasControl = true;
  // A face-up card advances by the face step, a face-down one by the back step.
  bool FaceUp = true;
};

// The distance from one card's start to the next, by face, and where the first card starts.
struct TCardSteps {
  double Start = 0;
  double FaceStep = 0;
  double BackStep = 0;
};

class TCardLayout {
public:
  // Lower bounds of the shrinking steps, as fractions of a card's length: a sixth of a card
  // shows when there is room for it; then face-down cards shrink to a twentieth and face-up
  // cards to an eighth before either goes down to one point.
  static constexpr double kShownPart = 6;
  static constexpr double kBackPart = 20;
  static constexpr double kFacePart = 8;

  // aVertical: the cards run along the panel's height (a Column panel); aReverse: from the end
  // (RowReverse, ColumnReverse). aCardLength is the card's length along the run, aMainLength
  // the panel's, aCrossLength the panel's other side.
  TCardLayout(bool aVertical, bool aReverse, double aCardLength, double aMainLength, double aCrossLength)
      : fVertical(aVertical), fReverse(aReverse), fCard(aCardLength), fMain(aMainLength), fCross(aCrossLength)
  {}

  // The steps for aCount cards of which aBackCount have a control and lie face down.
  TCardSteps Steps(qint32 aCount, qint32 aBackCount) const;
  // The bounds of each card (nullopt for a card without a control); empty when there is no
  // card or the panel has no length in either direction.
  QList<std::optional<QRect>> Place(const QList<TLayoutCard>& aCards) const;

private:
  bool fVertical;
  bool fReverse;
  double fCard;
  double fMain;
  double fCross;
};
