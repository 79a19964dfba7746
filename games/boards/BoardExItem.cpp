// TBoardExItem: creation, the caption, position text and description of a square, painting,
// selection, focusing and the click relays (BoardExItem.h). The script registration is in
// BoardPanelScripts.cpp.
#include "games/boards/BoardExItem.h"

#include "appcore/CoreGlobals.h"
#include "config/LiveRef.h"
#include "core/Exception.h"
#include "core/MainLoop.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/CustomEx_p.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExPanel.h"
#include "games/boards/Square.h"
#include "lang/CustomLang.h"
#include "media/BitMapImage.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeHostWindow.h"
#include "screens/base/CustomInterf.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The letter of column 0 in a position text.
constexpr char16_t kFirstColumnLetter = u'A';

TNotifyEvent* slotOf(TBoardExDataItem& aBoard, TSquareEvent aEvent)
{
  switch (aEvent) {
  case TSquareEvent::Click: return &aBoard.onClick;
  case TSquareEvent::StartLongClick: return &aBoard.onStartLongClick;
  case TSquareEvent::StopLongClick: return &aBoard.onStopLongClick;
  }
  return nullptr;
}

// Posts the board's event for aSquare to the main loop's queue, owned by the board data's
// screen (dropped with it; the data itself without a screen) and holding the square weakly: a
// square or board gone by then, or an event no longer set, does nothing.
void postSquareEvent(TSquare& aSquare, TSquareEvent aEvent)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  const TBoardExData* data = aSquare.Owner();
  if (!platform || !data)
    return;
  const TCustomInterf* screen = data->OwnerScreen();
  const MainLoop::Owner owner = screen ? static_cast<MainLoop::Owner>(screen) : static_cast<MainLoop::Owner>(data);
  platform->mainLoop().post(owner, [square = TLiveRef<TSquare>(&aSquare), aEvent] {
    TSquare* live = square.get();
    TBoardExDataItem* board = live ? live->Board() : nullptr;
    const TNotifyEvent* event = board ? slotOf(*board, aEvent) : nullptr;
    if (event && event->Assigned())
      (*event)(live);
  });
}

} // namespace

// 1. The game item base in the panel, named aName. 2. The window keeps its painting buffer.
// 3. The square, focusable, native clicks to the press machine. 4. The board's events.
TBoardExItem::TBoardExItem(TBoardExPanel* aOwner, TSquare* aSquare, const QString& aName)
    : TCustomExItem(aOwner), fSquare(aSquare)
{
  // 1.
  Name = aName.trimmed().toLower();
  // 2.
  HostWindow().setKeepBuffer(true);
  // 3.
  SetFocusable(true);
  if (TNativeControl* obj = Obj())
    obj->events().onClick = [this] { ObjClick(); };
  // 4.
  const TBoardExDataItem* board = aOwner ? aOwner->Board() : nullptr;
  if (!board)
    return;
  if (board->onClick.Assigned()) {
    onClick.Program = [this](TObject*) { squareClicked(); };
    bindMousePresses();
  }
  if (board->onStartLongClick.Assigned() || board->selectMode) {
    onStartLongClick.Program = [this](TObject*) { squareLongClickStarted(); };
    UpdateClickTimer(true);
    bindMousePresses();
  }
  if (board->onStopLongClick.Assigned())
    onStopLongClick.Program = [this](TObject*) { squareLongClickStopped(); };
}

TBoardExItem::TBoardExItem(std::unique_ptr<TNativeControl> aHost) : TCustomExItem(*aHost), fHost(std::move(aHost)) {}

std::unique_ptr<TBoardExItem> TBoardExItem::CreateDetached()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    throw Exception(u"Invalid aOwner parameter for TBoardExItem constructor!"_s);
  return std::unique_ptr<TBoardExItem>(new TBoardExItem(platform->createNativeControl(TNativeKind::Panel)));
}

TBoardExItem::~TBoardExItem()
{
  if (TSquare* square = Square(); square && square->item() == this)
    square->setItem(nullptr);
}

TSquare* TBoardExItem::Square() const
{
  return fSquare.as<TSquare>();
}

TBoardExPanel* TBoardExItem::BoardPanel() const
{
  return dynamic_cast<TBoardExPanel*>(OwnerPanel());
}

TBoardExDataItem* TBoardExItem::Board() const
{
  const TBoardExPanel* panel = BoardPanel();
  return panel ? panel->Board() : nullptr;
}

void TBoardExItem::squareReleased()
{
  fSquare.reset();
  SetPicture(nullptr);
  fDescription.clear();
  SetAccDescription(Obj(), QString(), false);
  SetCaption(QString());
}

// --- Caption ---

QString TBoardExItem::itemCaption()
{
  TSquare* square = Square();
  const TBoardExDataItem* board = Board();
  QString prefix;
  if (square && board && board->selectMode && square->selected()) {
    const auto* screen = dynamic_cast<TCustomInterf*>(Interf());
    TCustomLang* lang = screen ? screen->Lang() : nullptr;
    prefix = (lang ? lang->get(u"selected"_s, kSelectedGender, false) : u"selected"_s) + u' ';
  }
  const QString caption = square ? square->caption(0) : QString();
  return QString(prefix + caption + u' ' + positionText()).trimmed();
}

QString TBoardExItem::positionText()
{
  return std::as_const(*this).positionText();
}

QString TBoardExItem::positionText() const
{
  const auto* panel = dynamic_cast<const TBoardExPanel*>(OwnerPanel());
  const TSquare* square = Square();
  const TBoardExDataItem* board = panel ? panel->Board() : nullptr;
  if (!panel || panel->BorderType() != TBorderType::btChess || !square || !board)
    return QString();
  return QString(QChar(char16_t(kFirstColumnLetter + square->X()))) + QString::number(board->numRows() - square->Y());
}

// 1. Nothing while the board data updates or an update runs. 2. The caption and description.
void TBoardExItem::Update()
{
  const TCustomExDataItem* data = DataItem();
  if ((data && data->Owner() && data->Owner()->Updating()) || fUpdating)
    return;
  custom_ex::TFlagGuard guard(fUpdating);
  SetCaption(itemCaption());
  const TSquare* square = Square();
  SetDescription(square ? square->description(0) : QString());
}

void TBoardExItem::SetDescription(const QString& aText)
{
  fDescription = aText;
  SetAccDescription(Obj(), aText, false);
}

void TBoardExItem::SetBackgroundColor(qint32 aValue)
{
  SetbackgroundColor(TColor(aValue));
}

// --- Painting and selection ---

void TBoardExItem::paintImage(TNativePaintCanvas* aCanvas)
{
  const TSquare* square = Square();
  if (!square) {
    TCustomExItem::paintImage(aCanvas);
    return;
  }
  if (fPicture)
    drawPicture(fPicture.get(), aCanvas, square->selected());
}

void TBoardExItem::toggleSelected()
{
  if (TSquare* square = Square())
    square->setSelected(!square->selected());
}

// --- Focus ---

// 1. The counter's blanks and the caption, with the panel's accessibility text when it has the
// routine. 2. The name, without notification. 3. The panel's last-key flags. 4. The base.
void TBoardExItem::setFocus()
{
  TBoardExPanel* panel = BoardPanel();
  // 1.
  QString text = QString(qMax(0, gAnnounceCounter), u' ') + fCaption;
  if (TScriptFunc* f = panel ? panel->OnGetItemCaptionAccessibility.Func() : nullptr; f && f->Owner) {
    const TVariant extra = f->Owner->RunFunction(f,
                                                 {VarFromObject(panel->Board()),
                                                  VarFromObject(Square()),
                                                  TVariant(panel->LastHorizontal()),
                                                  TVariant(panel->LastModified())});
    text += u' ' + varToStr(extra);
  }
  // 2.
  setAccessibleName(text, false);
  // 3.
  if (panel)
    panel->SetLastKey(true, true);
  // 4.
  BaseSetFocus();
}

// --- Click relays ---

// The focused item := this control; with a square, the panel's itemClicked and the board's
// event queued.
void TBoardExItem::relay(TBoardExPanel& aPanel, TSquareEvent aEvent)
{
  aPanel.setFocusedItem(this);
  if (TSquare* square = Square()) {
    aPanel.itemClicked(this);
    postSquareEvent(*square, aEvent);
  }
}

void TBoardExItem::squareClicked()
{
  if (TBoardExPanel* panel = BoardPanel())
    relay(*panel, TSquareEvent::Click);
}

// The board's onStartLongClick when it has one; else a board that selects by click toggles the
// square's selection.
void TBoardExItem::squareLongClickStarted()
{
  TBoardExPanel* panel = BoardPanel();
  const TBoardExDataItem* board = panel ? panel->Board() : nullptr;
  if (!panel)
    return;
  if (board && board->onStartLongClick.Assigned()) {
    relay(*panel, TSquareEvent::StartLongClick);
    return;
  }
  panel->setFocusedItem(this);
  if (board && board->selectMode && board->SelectByClick)
    toggleSelected();
}

void TBoardExItem::squareLongClickStopped()
{
  if (TBoardExPanel* panel = BoardPanel())
    relay(*panel, TSquareEvent::StopLongClick);
}
