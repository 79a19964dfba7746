// The PNG file of a picture of 16-bit RGB samples, with black named as its transparent colour
// when asked (a tRNS chunk), which neither backend's own writer offers. Both backends save
// pictures through it.
#pragma once

#include "core/NamedColors.h"

#include <QByteArray>
#include <QSize>

#include <functional>

// pixel gives each pixel as 0x00BBGGRR; every 8-bit channel v is written as the 16-bit v * 257.
QByteArray writeRgb16Png(QSize size, const std::function<TNativeColor(int x, int y)>& pixel, bool transparentBlack);
