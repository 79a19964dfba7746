// Where an item shows its picture: the source part of the picture and the place inside the
// item, by the panel's draw mode. Pure geometry, kept apart from the drawing so that every mode
// can be checked by table.
//
// Any thread (no state).
#pragma once

#include "games/CustomExModes.h"

#include <QSize>

struct TPicturePlacement {
  // The top left of the part of the picture that is drawn.
  double SourceX = 0;
  double SourceY = 0;
  // The top left and size of the place inside the item.
  double DestX = 0;
  double DestY = 0;
  double DestWidth = 0;
  double DestHeight = 0;
  // The picture is drawn scaled into the place (dimStretch, dimStretchAdaptive at another size).
  bool Scaled = false;
};

// The placement of a picture of aPicture's size in an item of aItem's size.
TPicturePlacement PlacePicture(TDrawImageMode aMode, QSize aItem, QSize aPicture);
