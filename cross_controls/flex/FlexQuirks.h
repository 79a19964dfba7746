// The kept quirks of the flexbox engine: every known place where its layout differs from CSS
// flexbox as a browser computes it. The engine keeps them on purpose (screens are written
// against this behaviour). Each has a test of the same name (FlexQuirks.<name>); the browser
// goldens (tools/flexgen) tag the cases the first six change and check the quirk's own
// expectation there, and draw again the trees in which one of the others would show.
#pragma once

enum class TFlexQuirk {
  // Checked against the browser by rewriting the tree so that CSS computes the quirk's layout:

  // A wrapping container that holds a single line lays it out as a container that does not
  // wrap: the line fills the container's cross size (bounded by its minimum and maximum) and
  // AlignContent does not move it. Where the items' outer bases overflow the main size, the
  // line takes its items' cross size bounded by the container's own cross minimum and maximum
  // instead, which is what stretched items take; AlignContent still does not move it, and the
  // other items are still aligned within the container's whole cross size.
  SingleLineNotAligned,
  // Wrap-reverse mirrors each item's border box within the container's whole box, so the
  // container's cross paddings and the items' cross margins swap sides.
  WrapReverseMirrorsBorderBox,
  // In a container of several lines, a centred item's border box is centred in its line,
  // whatever its cross margins.
  CenterInLineIgnoresMargins,
  // An item's point basis counts in its container's content size (CSS counts the content).
  ContentSizeCountsBasis,
  // Items flex from their basis already bounded by their minimum and maximum (CSS flexes the
  // raw basis and freezes the items that cross a bound).
  BasisClampedBeforeFlexing,
  // A scroll container laid out under an upper bound takes at most that bound, also on its
  // parent's cross axis where CSS gives it its content's size.
  ScrollWithinAvailableSpace,

  // Not expressible in CSS; the goldens avoid them:

  // AlignContent SpaceBetween and SpaceAround add their spacing to each line's cross size, so
  // items not aligned to the line's start move into it and stretched items grow into it.
  LineSpacingWidensLines,
  // Lines that overflow their container are centred by AlignContent SpaceAround (CSS falls back
  // to the start).
  SpaceAroundCentresOverflow,
  // JustifyContent SpaceAround and SpaceEvenly share out negative free space, overlapping the
  // items (CSS falls back to the start).
  NegativeSpaceSpread,
  // Shrinking is scaled by the whole basis, padding included (CSS scales by the content box).
  ShrinkScaledByPaddedBasis,
  // Items are frozen at their bounds in one round: an item that would cross a bound only once
  // others froze is clamped, and the space it gives up is not shared out again.
  OneFreezingRound,
  // Bounds: the maximum is looked at first, so with a minimum above the maximum a size above the
  // maximum gets the maximum (CSS lets the minimum win).
  MaxBeforeMin,
  // An absolutely positioned child with both insets of an axis and a size is placed from the
  // inset on the leading edge of the container's axis (the right one on a reversed row, where
  // CSS takes the left one left-to-right), and without insets by the container's
  // JustifyContent and AlignItems rather than at its static position.
  AbsoluteFromLeadingInset,
  // A point or percent FlexBasis is used only when the container's inner main size is defined
  // (otherwise the item is measured, as below a scroll container, which leaves its items' size
  // along its main axis open), and it is not taken from the style while the item has a basis
  // (taken from the style or measured) that its dirty chain has not discarded: a measured basis
  // stays when the container is then laid out at a defined size.
  BasisNeedsDefinedMainSize,
  // An item whose basis comes from its content is measured within the container's inner main
  // size, so a measured leaf (a text) gets a basis no larger than that (CSS uses its
  // max-content size).
  ContentBasisWithinContainer,
  // Start and Stop margins are the leading and trailing margins of the row axis in use, and an
  // item's initial position follows its own FlexDirection: an item whose own row is reversed
  // puts its Start margin on its right, left-to-right.
  StartFollowsRowAxis,
  // A Start padding of exactly 0 falls back to the Left or Right, Horizontal and All paddings,
  // while a Stop padding of 0 is taken as it is.
  ZeroStartPaddingFallsThrough,
  // The whole overflow is taken back even when the line's shrink factors add up to less than
  // one (CSS takes back only that fraction).
  FractionalShrinkTakesAllOverflow,
  // Automatic main-axis margins share the free space even when it is negative (CSS treats them
  // as 0 then).
  AutoMarginTakesNegativeSpace,
  // The lone flexible child of an exactly sized container gets a basis of 0 without being
  // measured, so a grow factor below one shares out the whole inner size, not the free space.
  SingleFlexChildZeroBasis,
};
