// The standard card-table layouts a game script asks for with buildStandardGameInterface. The
// game room screen lives below the card library, so the builders (CardTableLayouts.cpp, in the
// card library) are installed here once at start-up and the screen calls whatever is installed.
//
// Main thread only.
#pragma once

#include <QtGlobal>

#include <functional>

class TGameRoomInterf;
enum class TStandardGameInterface : quint8;

namespace CardTableLayouts {

// Builds one layout on a screen.
using TBuilder = std::function<void(TGameRoomInterf& aScreen, TStandardGameInterface aSGI)>;

// Installs (or, with an empty builder, removes) the builder the screens use.
void Install(TBuilder aBuilder);
// Whether a builder is installed.
bool Installed();

} // namespace CardTableLayouts

// The card library's builders: buildCardTableDefault or buildCardTableCompact by aSGI, each
// installing its relayout handler as the screen's onOrientation.
void buildCardTable(TGameRoomInterf& aScreen, TStandardGameInterface aSGI);
// Installs buildCardTable for every game room screen (the program calls it once).
void RegisterCardTableLayouts();
