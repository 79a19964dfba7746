// TDiceExItem: creation, the caption and position text of a die, painting, selection and the
// click relays (DiceExItem.h). The script registration is in DicePanelScripts.cpp.
#include "games/dice/DiceExItem.h"

#include "core/Exception.h"
#include "core/FormatText.h"
#include "games/CustomEx_p.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceEvents_p.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExPanel.h"
#include "lang/CustomLang.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeHostWindow.h"
#include "screens/base/CustomInterf.h"

using namespace Qt::StringLiterals;

namespace {

// The text of aKey in the language of aControl's screen; the key itself without a language.
QString langText(const TCustomControl& aControl, const QString& aKey, qint8 aGender)
{
  const auto* screen = dynamic_cast<TCustomInterf*>(aControl.Interf());
  TCustomLang* lang = screen ? screen->Lang() : nullptr;
  return lang ? lang->get(aKey, aGender, false) : aKey;
}

} // namespace

// 1. The game item base in the panel, no spacing, the window keeping its painting buffer. 2. The
// die, focusable, native clicks to the press machine. 3. A square of the data's size; the row's
// events.
TDiceExItem::TDiceExItem(TDiceExPanel* aOwner, TDice* aDice) : TCustomExItem(aOwner), fDice(aDice)
{
  // 1.
  ClearSpacing();
  HostWindow().setKeepBuffer(true);
  // 2.
  SetFocusable(true);
  if (TNativeControl* obj = Obj())
    obj->events().onClick = [this] { ObjClick(); };
  // 3.
  const TDiceExDataItem* row = aOwner ? aOwner->Row() : nullptr;
  if (!row)
    return;
  if (const TDiceExData* data = row->DiceOwner()) {
    const auto side = float(data->Size);
    for (const TSizeLimit limit :
         {TSizeLimit::MinWidth, TSizeLimit::MaxWidth, TSizeLimit::MinHeight, TSizeLimit::MaxHeight})
      SetSizeLimit(limit, side);
  }
  if (row->onClick.Assigned()) {
    onClick.Program = [this](TObject*) { dieClicked(); };
    bindMousePresses();
  }
  if (row->onStartLongClick.Assigned() || row->selectMode) {
    onStartLongClick.Program = [this](TObject*) { dieLongClickStarted(); };
    UpdateClickTimer(true);
    bindMousePresses();
  }
  if (row->onStopLongClick.Assigned())
    onStopLongClick.Program = [this](TObject*) { dieLongClickStopped(); };
}

TDiceExItem::TDiceExItem(std::unique_ptr<TNativeControl> aHost) : TCustomExItem(*aHost), fHost(std::move(aHost)) {}

std::unique_ptr<TDiceExItem> TDiceExItem::CreateDetached()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    throw Exception(u"Invalid aOwner parameter for TDiceExItem constructor!"_s);
  return std::unique_ptr<TDiceExItem>(new TDiceExItem(platform->createNativeControl(TNativeKind::Panel)));
}

TDiceExItem::~TDiceExItem()
{
  if (TDice* die = Dice(); die && die->item() == this)
    die->setItem(nullptr);
}

TDice* TDiceExItem::Dice() const
{
  return fDice.as<TDice>();
}

TDiceExPanel* TDiceExItem::DicePanel() const
{
  return dynamic_cast<TDiceExPanel*>(OwnerPanel());
}

TDiceExDataItem* TDiceExItem::Row() const
{
  const TDiceExPanel* panel = DicePanel();
  return panel ? panel->Row() : nullptr;
}

// --- Caption ---

QString TDiceExItem::itemCaption()
{
  const TDice* die = Dice();
  const TDiceExDataItem* row = Row();
  QString prefix;
  if (die && row && row->selectMode && die->selected())
    prefix = langText(*this, u"selected"_s, kSelectedGender) + u' ';
  return prefix + (die ? die->caption(0) : QString());
}

QString TDiceExItem::positionText()
{
  const TDiceExPanel* panel = DicePanel();
  if (!panel)
    return {};
  return FormatText(langText(*this, u"out_of"_s, 0),
                    {TVariant(qint32(panel->IndexOf(this) + 1)), TVariant(qint32(panel->Count()))});
}

// Nothing while the dice data updates or an update runs; onGetCaption is not asked.
void TDiceExItem::Update()
{
  const TCustomExDataItem* data = DataItem();
  if ((data && data->Owner() && data->Owner()->Updating()) || fUpdating)
    return;
  custom_ex::TFlagGuard guard(fUpdating);
  SetCaption(itemCaption());
}

void TDiceExItem::SetDescription(const QString& aText)
{
  fDescription = aText;
  SetAccDescription(Obj(), aText, false);
}

bool TDiceExItem::Focused() const
{
  const TNativeControl* obj = Obj();
  return obj && obj->hasFocus();
}

void TDiceExItem::SetBackgroundColor(qint32 aValue)
{
  SetbackgroundColor(TColor(aValue));
}

// --- Painting and selection ---

void TDiceExItem::paintImage(TNativePaintCanvas* aCanvas)
{
  const TDice* die = Dice();
  if (!die) {
    TCustomExItem::paintImage(aCanvas);
    return;
  }
  if (fPicture)
    drawPicture(fPicture.get(), aCanvas, die->selected());
}

void TDiceExItem::toggleSelected()
{
  if (TDice* die = Dice())
    die->setSelected(!die->selected());
}

// --- Click relays ---

void TDiceExItem::relay(TDiceExPanel& aPanel, TNotifyEvent TDiceExDataItem::*aEvent)
{
  aPanel.setFocusedItem(this);
  if (TDice* die = Dice()) {
    aPanel.itemClicked(this);
    postDiceEvent(*die, aEvent);
  }
}

void TDiceExItem::dieClicked()
{
  if (TDiceExPanel* panel = DicePanel())
    relay(*panel, &TDiceExDataItem::onClick);
}

// The row's onStartLongClick when it has one; else a row that selects by click toggles the
// die's selection.
void TDiceExItem::dieLongClickStarted()
{
  TDiceExPanel* panel = DicePanel();
  const TDiceExDataItem* row = panel ? panel->Row() : nullptr;
  if (!panel)
    return;
  if (row && row->onStartLongClick.Assigned()) {
    relay(*panel, &TDiceExDataItem::onStartLongClick);
    return;
  }
  panel->setFocusedItem(this);
  if (row && row->selectMode && row->SelectByClick)
    toggleSelected();
}

void TDiceExItem::dieLongClickStopped()
{
  if (TDiceExPanel* panel = DicePanel())
    relay(*panel, &TDiceExDataItem::onStopLongClick);
}
