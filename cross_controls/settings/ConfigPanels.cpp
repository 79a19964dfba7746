// TConfigPanelBuilder: the panels of a set, the room settings panel (ShowPanel) with its "hide"
// check box, "done" button and menu items, and the panel of one section (Show). The controls
// of the parameters are in ConfigPanelControls.cpp.
#include "cross_controls/settings/ConfigPanelBuilder.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/MainInterf.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/forms/PanelScreen.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/NativeLeafControls.h"

using namespace Qt::StringLiterals;

namespace {

// The room information section and its parameters.
constexpr QStringView kInfoSection = u"i__";
constexpr QStringView kInfoDone = u"done";
constexpr QStringView kInfoOffline = u"offline";
constexpr QStringView kInfoId = u"id";
constexpr QStringView kInfoMode = u"mode";
// The menu items: their names and shortcuts.
const QString kCloseItem = u"close"_s;
const QString kCloseShortCut = u"esc"_s;
const QString kRulesItem = u"rules"_s;
const QString kRulesShortCut = u"f1"_s;
// The dialog whose cached script makes the rules reachable offline.
const QString kRulesDialog = u"info"_s;

// Raises the screen's build flag for its lifetime.
class TBuildingControls {
public:
  explicit TBuildingControls(IPanelScreen* aScreen) : fScreen(aScreen)
  {
    if (fScreen)
      fScreen->SetBuildingControls(true);
  }
  ~TBuildingControls()
  {
    if (fScreen)
      fScreen->SetBuildingControls(false);
  }
  TBuildingControls(const TBuildingControls&) = delete;
  TBuildingControls& operator=(const TBuildingControls&) = delete;

private:
  IPanelScreen* fScreen;
};

IPanelScreen* panelScreenOf(const TContainer& aContainer)
{
  return dynamic_cast<IPanelScreen*>(aContainer.Interf());
}

// A parameter's value as a Boolean (false when absent or no Boolean).
bool flagValue(const TConfigParam* aParam)
{
  try {
    return aParam && varToBoolean(aParam->GetValue());
  } catch (const Exception&) {
    return false;
  }
}

// The general setting init.offline; false without the general settings.
bool workingOffline()
{
  const TConfigSection* init = Conf ? Conf->findSection(u"init") : nullptr;
  return init && flagValue(init->find(u"offline"));
}

// The panel's container: a column spread over the screen.
void layOutContainer(TContainer& aContainer)
{
  aContainer.SetFlexDirection(TFlexDirection::Column);
  aContainer.SetJustifyContent(TJustify::SpaceAround);
  aContainer.SetFlexGrow(1);
}

// The "done" button of the panel named aPanelName inside the container that sent an event;
// nullptr when there is none.
TButton* doneButtonOf(TObject* aSender, const QString& aPanelName)
{
  const auto* container = dynamic_cast<TContainer*>(aSender);
  const auto* panel = container ? dynamic_cast<TContainer*>(container->Find(aPanelName)) : nullptr;
  return panel ? dynamic_cast<TButton*>(panel->Find(kInfoDone.toString())) : nullptr;
}

// The "hide" check box's click: i__.mode := hidden when checked, waiting when not.
TConfigNotifyEvent hideClick(TConfigManager& aSet)
{
  return TConfigNotifyEvent([set = TLiveRef<TConfigManager>(&aSet)](TObject* sender) {
    TConfigManager* live = set.get();
    TConfigSection* info = live ? live->findSection(kInfoSection) : nullptr;
    if (!info)
      return;
    const bool hidden = static_cast<TCheckBox*>(sender)->GetChecked();
    try {
      info->pSetParamValue(kInfoMode,
                           TVariant(hidden ? TConfigPanelBuilder::kModeHidden : TConfigPanelBuilder::kModeWaiting));
    } catch (const Exception& e) {
      writeLog(u"The settings panel's change of the room mode was refused: %1"_s.arg(e.message()));
    }
  });
}

} // namespace

TObject* TConfigPanelBuilder::ShowPanel(TConfigManager& aSet,
                                        TObject* aContainer,
                                        const TConfigNotifyEvent& aOnDone,
                                        const TConfigNotifyEvent& aOnClose,
                                        bool aHideChecked)
{
  assertControlThread();
  // 1. Only a container takes a panel; the build flag is up until the end.
  auto* container = dynamic_cast<TContainer*>(aContainer);
  if (!container)
    return nullptr;
  IPanelScreen* screen = panelScreenOf(*container);
  const TBuildingControls building(screen);
  // 2. The container and the scroll box.
  layOutContainer(*container);
  const QString panelName = aSet.Name() + u"_panel"_s;
  auto& scroll = *static_cast<TContainer*>(container->AddKind(u"TScrollBox"_s, {TVariant(panelName)}));
  scroll.SetFlexDirection(TFlexDirection::Row);
  scroll.SetFlexWrap(TWrap::Wrap);
  scroll.SetFlexGrow(1);
  scroll.SetAlignSelf(TAlign::Stretch);
  scroll.SetAlignItems(TAlign::Stretch);
  scroll.SetAlignContent(TAlign::SpaceAround);
  scroll.SetJustifyContent(TJustify::SpaceAround);
  // 3. Every section's controls, in the set's order.
  TObject* first = nullptr;
  for (qsizetype k = 0; k < aSet.sectionCount(); ++k) {
    TObject* made = aSet.sectionAt(k)->Visualization(&scroll);
    if (!first)
      first = made;
  }
  // 4. "hide", while the room is not done and plays online.
  const TConfigSection* info = aSet.findSection(kInfoSection);
  const bool infoOffline = info && info->find(kInfoOffline);
  const TConfigParam* done = info ? info->find(kInfoDone) : nullptr;
  if (info && !infoOffline && done && !flagValue(done)) {
    auto* hide = static_cast<TCheckBox*>(scroll.AddKind(u"TCheckBox"_s, {TVariant(u"hide"_s), TVariant(aHideChecked)}));
    hide->SetAlignSelf(TAlign::FlexStart);
    hide->SetfontSize(kFontSize);
    hide->SetParamEvent(hideClick(aSet));
    if (!first)
      first = hide;
  }
  // 5. "done"; in an online game room it follows the connection.
  auto* button = static_cast<TButton*>(scroll.AddKind(u"TButton"_s, {TVariant(kInfoDone.toString()), TVariant(true)}));
  button->SetAlignSelf(TAlign::FlexStart);
  buttonOf(button->Obj())->setDefault(true);
  if (screen && screen->IsGameRoomScreen() && !workingOffline() && !infoOffline) {
    const TConfigParam* id = info ? info->find(kInfoId) : nullptr;
    button->setEnabled(id && varToInt64(id->GetValue()) > 0);
    screen->SetConnectionEvents(TConfigNotifyEvent([panelName](TObject* sender) {
                                  if (TButton* doneButton = doneButtonOf(sender, panelName))
                                    doneButton->setEnabled(false);
                                }),
                                TConfigNotifyEvent([panelName](TObject* sender) {
                                  if (TButton* doneButton = doneButtonOf(sender, panelName))
                                    doneButton->setEnabled(true);
                                }));
  }
  button->SetParamEvent(aOnDone);
  if (!first)
    first = button;
  // 6. and 7. The menu items.
  TMenuItemList* menu = screen ? screen->ScreenMenuItems() : nullptr;
  if (menu) {
    menu->addItem(kCloseItem, kCloseShortCut, true, false)->ProgramClick = aOnClose;
    const bool rulesReachable =
        !workingOffline()
        || (MainInterf && MainInterf->cacheDialogExists(kRulesDialog, true, {screen->ScreenId()}, -1));
    if (screen->IsGameRoomScreen() && !screen->HasDevelopmentLoader() && rulesReachable) {
      const TLiveRef<IPanelScreen> rulesScreen(dynamic_cast<TObject*>(screen));
      menu->addItem(kRulesItem, kRulesShortCut, true, false)->ProgramClick =
          TConfigNotifyEvent([rulesScreen](TObject*) {
            if (IPanelScreen* live = rulesScreen.get())
              live->RulesCommand();
          });
    }
  }
  // 8. The build flag goes down with `building`.
  return first;
}

TObject* TConfigPanelBuilder::Show(TConfigManager& aSet, TObject* aParent, const QString& aSection)
{
  assertControlThread();
  auto* container = dynamic_cast<TContainer*>(aParent);
  TConfigSection* section = aSet.findSection(aSection);
  if (!container || !section)
    return nullptr;
  const TBuildingControls building(panelScreenOf(*container));
  layOutContainer(*container);
  const TVariant none(qint32(-1));
  auto& panel = *static_cast<TContainer*>(container->AddKind(
      u"TPanel"_s, {TVariant(aSet.Name() + u"_panel"_s), TVariant(false), TVariant(true), none, none, none, none}));
  panel.SetFlexGrow(1);
  panel.SetAlignContent(TAlign::Center);
  panel.SetAlignItems(TAlign::Center);
  panel.SetJustifyContent(TJustify::Center);
  panel.SetFlexWrap(TWrap::Wrap);
  return section->Visualization(&panel);
}
