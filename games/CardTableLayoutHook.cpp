// The screen's side of the standard card-table layouts: the installed builder, and the script
// method buildStandardGameInterface that runs it (CardTableLayouts.h).
#include "games/CardTableLayouts.h"

#include "games/GameRoomInterf.h"

namespace {

// The one builder of the program (installed at start-up, before any screen exists).
CardTableLayouts::TBuilder& installedBuilder()
{
  static CardTableLayouts::TBuilder builder;
  return builder;
}

} // namespace

void CardTableLayouts::Install(TBuilder aBuilder)
{
  installedBuilder() = std::move(aBuilder);
}

bool CardTableLayouts::Installed()
{
  return bool(installedBuilder());
}

void TGameRoomInterf::buildStandardGameInterface(TStandardGameInterface aSGI)
{
  // A program without the card library has no card tables to lay out.
  if (const CardTableLayouts::TBuilder& builder = installedBuilder())
    builder(*this, aSGI);
}
