// A card table on the real game room screen (GameRoomInterfFixture.h): the sample game's room
// with a running game of some seats (bots, and the local user at one seat or watching), one
// card data object "cards" with a hand "cards" in every player's public section and the piles
// "deck", "out" and "center" in the section c__; teams, the shared-team mode and the hands
// shown to everybody are the table's parameters. Dump() prints the panel tree as the layout
// driver prints it: one line per panel, indented by depth.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "games/CardTableLayouts.h"
#include "games/CustomExData.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExPanel.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <gtest/gtest.h>

namespace card_table_test {

using namespace Qt::StringLiterals;
using game_interf_test::TProbeGameRoom;

// The room as a case asks for it.
struct TTableSetup {
  qint32 Seats = 4;
  // The local user's seat; -1: he watches.
  qint32 Me = 2;
  // Each seat's team (empty: no teams); with SharedTeams the table shows one panel a team.
  QList<qint32> Teams = {};
  bool SharedTeams = true;
  bool HandsVisible = false;
  bool DeckVisible = true;
  bool CenterVisible = true;
  bool Center = true;
  // The game runs here (the control's start has run: IsRealStart).
  bool Started = true;
};

// The probe whose orientation a test turns, as the window's size would.
class TTurnableRoom : public TProbeGameRoom {
public:
  using TProbeGameRoom::TProbeGameRoom;
  // Scripts see it as a game room screen.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTurnableRoom>(u"TTurnableRoom"_s, u"tests"_s, &TGameRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }
  void Turn(TInterfaceOrientationMode aMode)
  {
    fOrientation = aMode;
    orientationChanged();
  }
};

inline const char* flexName(TFlexDirection aValue)
{
  static const char* const names[] = {"Column", "ColumnReverse", "Row", "RowReverse"};
  return names[int(aValue)];
}
inline const char* flexName(TJustify aValue)
{
  static const char* const names[] = {"FlexStart", "Center", "FlexEnd", "SpaceBetween", "SpaceAround", "SpaceEvenly"};
  return names[int(aValue)];
}
inline const char* flexName(TAlign aValue)
{
  static const char* const names[] = {
      "Auto", "FlexStart", "Center", "FlexEnd", "Stretch", "Baseline", "SpaceBetween", "SpaceAround"};
  return names[int(aValue)];
}
inline const char* flexName(TWrap aValue)
{
  static const char* const names[] = {"NoWrap", "Wrap", "WrapReverse"};
  return names[int(aValue)];
}

// One panel's line: name, view mode or kind, caption, focusable mode, visibility and flex
// settings (limits only when set); aBox adds the box the layout computed (left, top, width,
// height, relative to the owner).
inline QString panelLine(const TCustomControl& aControl, bool aBox = false)
{
  const auto* control = dynamic_cast<const TControl*>(&aControl);
  QString line = control ? control->Name : u"?"_s;
  if (const auto* cards = dynamic_cast<const TCardsExPanel*>(&aControl)) {
    line += u" view="_s + QString::fromUtf16(kCardsExPanelViewModeNames[size_t(cards->viewMode())]);
    line += u" caption='%1' focusable=%2"_s.arg(cards->Caption()).arg(cards->GetFocusableMode());
  }
  if (!aControl.Visible())
    line += u" hidden"_s;
  if (const auto* box = dynamic_cast<const TContainer*>(&aControl)) {
    line += u" dir=%1 wrap=%2 justify=%3 items=%4 content=%5"_s.arg(flexName(box->FlexDirection()),
                                                                    flexName(box->FlexWrap()),
                                                                    flexName(box->JustifyContent()),
                                                                    flexName(box->AlignItems()),
                                                                    flexName(box->AlignContent()));
  }
  line += u" self=%1 grow=%2 shrink=%3"_s.arg(flexName(aControl.AlignSelf()))
              .arg(aControl.FlexGrow())
              .arg(aControl.FlexShrink());
  if (aControl.GetAutosize())
    line += u" autosize"_s;
  const std::pair<TSizeLimit, const char*> limits[] = {{TSizeLimit::MinWidth, "minw"},
                                                       {TSizeLimit::MaxWidth, "maxw"},
                                                       {TSizeLimit::MinHeight, "minh"},
                                                       {TSizeLimit::MaxHeight, "maxh"}};
  for (const auto& [limit, name] : limits)
    if (const float value = aControl.SizeLimit(limit); value < 1e20f)
      line += u" %1=%2"_s.arg(QLatin1StringView(name)).arg(value);
  if (aBox)
    line += u" box=%1,%2 %3x%4"_s.arg(aControl.Left())
                .arg(aControl.Top())
                .arg(aControl.GetWidth())
                .arg(aControl.GetHeight());
  return line;
}

// The panel tree below aOwner: a line per panel, two blanks of indent per depth. Only the
// layout's panels (containers), not the card controls inside card panels.
inline void dumpTree(const TContainer& aOwner, int aDepth, QStringList& aLines, bool aBoxes = false)
{
  for (int i = 0; i < aOwner.Count(); ++i) {
    const TCustomControl* child = aOwner.Children(i);
    const auto* box = dynamic_cast<const TContainer*>(child);
    if (!box)
      continue;
    aLines << QString(aDepth * 2, u' ') + panelLine(*child, aBoxes);
    if (!dynamic_cast<const TCardsExPanel*>(child))
      dumpTree(*box, aDepth + 1, aLines, aBoxes);
  }
}

// The names only, as a nested list: "table(sidebar(out deck) players(player0))".
inline QString namesOf(const TContainer& aOwner)
{
  QStringList names;
  for (int i = 0; i < aOwner.Count(); ++i) {
    const auto* box = dynamic_cast<const TContainer*>(aOwner.Children(i));
    const auto* control = dynamic_cast<const TControl*>(aOwner.Children(i));
    if (!box || !control)
      continue;
    QString name = control->Name;
    if (!dynamic_cast<const TCardsExPanel*>(box) && box->Count() > 0) {
      const QString inner = namesOf(*box);
      if (!inner.isEmpty())
        name += u'(' + inner + u')';
    }
    names << name;
  }
  return names.join(u' ');
}

class CardTableFixture : public game_interf_test::GameRoomInterfFixture {
protected:
  void SetUp() override
  {
    GameRoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterCardsExDataScripts(GetScriptGlobal());
      RegisterCardsExPanelScripts(GetScriptGlobal());
      TCardsExPanel::RegisterControlClass();
      RegisterCardTableLayouts();
      GetScriptGlobal()->RegisterClass(TTurnableRoom::ScriptClassInfo());
      return true;
    }();
    (void)registered;
  }

  // The room of aSetup, its game running.
  TTurnableRoom& tableRoom(const TTableSetup& aSetup)
  {
    room = openIn<TTurnableRoom>(u"@nim21"_s, TControlRequestMode::crmDevel, 0, true);
    // The sample game's own view goes: the table is all the screen shows.
    while (room->Count() > 0)
      room->Delete(room->Children(0));
    room->SetFocusControl(nullptr);
    TGameRoomConfig& game = *room->GameRoom();
    QList<quint32> ids(aSetup.Seats, 0);
    if (aSetup.Me >= 0)
      ids[aSetup.Me] = room->User()->ID();
    game_interf_test::startGame(*room, ids);
    game.SetIsRealStart(aSetup.Started);
    if (!aSetup.Teams.isEmpty()) {
      qint32 count = 0;
      for (qint32 n = 0; n < aSetup.Teams.size(); ++n) {
        game_room_test::setAsServer(game, u"p__%1.team"_s.arg(n), TVariant(aSetup.Teams[n]));
        count = qMax(count, aSetup.Teams[n]);
      }
      game_room_test::setAsServer(game, u"i__.countteams"_s, TVariant(count));
      room->SetIndividualTeamParams(!aSetup.SharedTeams);
    }
    auto made = std::make_unique<TCardsExData>(room, u"cards"_s);
    data = static_cast<TCardsExData*>(&room->AddExData(std::move(made)));
    data->registerParams();
    data->playerCardsVisible = aSetup.HandsVisible;
    TObject* asObject = data;
    for (qint32 n = 0; n < aSetup.Seats; ++n)
      game.pGetPlayer(n)->PublicSection()->addGlobalParam(u"cards"_s, TConfigParamType::cpExData, asObject, false);
    TConfigSection* custom = game.findSection(u"c__");
    custom->addGlobalParam(u"out"_s, TConfigParamType::cpExData, asObject, false)->setVisible(true);
    custom->addGlobalParam(u"deck"_s, TConfigParamType::cpExData, asObject, false)->setVisible(aSetup.DeckVisible);
    if (aSetup.Center)
      custom->addGlobalParam(u"center"_s, TConfigParamType::cpExData, asObject, false)
          ->setVisible(aSetup.CenterVisible);
    return *room;
  }

  // The tree; with aBoxes the screen is laid out first and every line gets its box.
  QStringList Dump(bool aBoxes = false) const
  {
    if (aBoxes)
      room->Realign();
    QStringList lines;
    dumpTree(*room, 0, lines, aBoxes);
    return lines;
  }
  QString Names() const { return namesOf(*room); }
  // The line of the panel at a path of names ("table/players/player0").
  QString Line(const QString& aPath) const
  {
    const TContainer* at = room;
    for (const QString& name : aPath.split(u'/')) {
      at = at ? dynamic_cast<const TContainer*>(at->Find(name)) : nullptr;
    }
    return at ? panelLine(*at) : u"missing"_s;
  }
  QString Focused() const
  {
    const auto* control = dynamic_cast<const TControl*>(room->FocusControl());
    return control ? control->Name : QString();
  }

  TTurnableRoom* room = nullptr;
  TCardsExData* data = nullptr;
};

} // namespace card_table_test
