// TSquare: place, named fields, texts, selection, colour, control and picture, and the
// exchange of two squares inside a room synchronisation (Square.h).
#include "games/boards/Square.h"

#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "games/GameRoomConfig.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardFields.h"
#include "games/boards/BoardLinks.h"
#include "media/BitMapImage.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The letter of column 0 in a square's name.
constexpr char16_t kFirstColumnLetter = u'A';

// The room screen a square's swap synchronises on: the board armed, the data on a room screen
// whose configuration is not locked (no synchronisation open), and, in a game room, the local
// player may act now. nullptr when the swap runs without a synchronisation.
TCustomRoomInterf* synchScreen(const TSquare& aSquare)
{
  const TBoardExDataItem* board = aSquare.Board();
  const TBoardExData* data = aSquare.Owner();
  if (!board || !data || !board->isDone())
    return nullptr;
  TCustomRoomInterf* room = data->RoomScreen();
  if (!room || !room->Room() || room->Room()->Locked())
    return nullptr;
  if (const auto* game = dynamic_cast<const TGameRoomConfig*>(room->Room()); game && !game->canTurn())
    return nullptr;
  return room;
}

} // namespace

TSquare::TSquare(TBoardExData* aOwner, TBoardExDataItem* aBoard, qint32 aGlobalIndex)
    : fOwner(aOwner), fBoard(aBoard), fGlobalIndex(aGlobalIndex)
{}

TSquare::~TSquare()
{
  if (ISquareControl* control = this->control())
    control->squareReleased();
}

// --- Place ---

TBoardExData* TSquare::Owner() const
{
  return fOwner.as<TBoardExData>();
}

TBoardExDataItem* TSquare::Board() const
{
  return fBoard.as<TBoardExDataItem>();
}

qint32 TSquare::Index() const
{
  const TBoardExDataItem* board = Board();
  return board ? fGlobalIndex - board->OwnerStart() : 0;
}

qint32 TSquare::X() const
{
  const TBoardExDataItem* board = Board();
  return board && board->numCols() > 0 ? Index() % board->numCols() : 0;
}

qint32 TSquare::Y() const
{
  const TBoardExDataItem* board = Board();
  return board && board->numCols() > 0 ? Index() / board->numCols() : 0;
}

QString TSquare::posStr() const
{
  if (const ISquareControl* control = this->control())
    return control->positionText();
  const TBoardExDataItem* board = Board();
  if (!board)
    return QString();
  return QString(QChar(char16_t(kFirstColumnLetter + X()))) + QString::number(board->numRows() - Y());
}

// --- Named fields ---

TVariant TSquare::getDataValue(const QString& aName) const
{
  const TBoardExDataItem* board = Board();
  if (!board)
    TBoardFields::RaiseNotFound(aName);
  return board->readDataValue(fGlobalIndex, aName, -1);
}

void TSquare::setDataValue(const QString& aName, const TVariant& aValue)
{
  TBoardExDataItem* board = Board();
  if (!board)
    TBoardFields::RaiseNotFound(aName);
  const qint64 value = aValue.type() == varBoolean ? (varToBoolean(aValue) ? 1 : 0) : varToInt64(aValue);
  board->writeDataValue(fGlobalIndex, aName, value);
}

// --- Texts ---

QString TSquare::caption(qint32 aGender) const
{
  const TBoardExData* data = Owner();
  if (!data)
    return QString();
  QString text;
  if (data->onGetSquareCaption.Run(const_cast<TSquare*>(this), aGender, text))
    return text;
  const TBoardExDataItem* board = Board();
  if (auto* engine = board ? dynamic_cast<IBoardEngine*>(board->Engine()) : nullptr)
    return engine->squareCaption(*const_cast<TSquare*>(this));
  return QString();
}

QString TSquare::description(qint32 aGender) const
{
  const TBoardExData* data = Owner();
  QString text;
  if (data && data->onGetSquareDescription.Run(const_cast<TSquare*>(this), aGender, text))
    return text;
  return QString();
}

// --- Selection and colour ---

void TSquare::setSelected(bool aValue)
{
  // 1.
  if (aValue == fSelected)
    return;
  TBoardExDataItem* board = Board();
  if (!board)
    return;
  // 2.
  if (auto* panel = dynamic_cast<TCustomExPanel*>(board->Panel()); panel && item() && panel->focusedItem() == item())
    panel->SetAnnounceChanges(true);
  // 3.
  if (!board->selectMode)
    throw Exception(u"TSquare.selected: Selection mode is disabled"_s);
  // 4.
  fSelected = aValue;
  if (ISquareControl* control = this->control()) {
    control->Update();
    control->Repaint();
  }
}

void TSquare::SetbackgroundColor(qint32 aValue)
{
  if (aValue == fBackgroundColor || !Board())
    return;
  fBackgroundColor = aValue;
  if (ISquareControl* control = this->control())
    control->SetBackgroundColor(aValue);
}

// --- Control and picture ---

TObject* TSquare::item() const
{
  return fItem.object();
}

void TSquare::setItem(TObject* aItem)
{
  fItem.reset(aItem);
}

ISquareControl* TSquare::control() const
{
  return fItem.as<ISquareControl>();
}

void TSquare::setFocus()
{
  if (ISquareControl* control = this->control())
    control->setFocus();
}

void TSquare::refreshImage()
{
  if (!item())
    return;
  const TBoardExData* data = Owner();
  const TBoardExDataItem* board = Board();
  if (data && data->onGetImage.Func()) {
    setImage(data->onGetImage(this));
    return;
  }
  if (auto* engine = board ? dynamic_cast<IBoardEngine*>(board->Engine()) : nullptr)
    setImage(engine->squareImage(*this));
}

void TSquare::setImage(TBitMapImage* aImage)
{
  auto* element = fItem.as<IExDataImageElement>();
  if (!element)
    return;
  if (aImage == element->PictureSource() && element->HasPictureCopy())
    return;
  // The control keeps a copy: the store may free its picture while the square still shows it.
  element->SetPictureCopy(aImage, aImage ? aImage->Copy() : nullptr);
  element->Repaint();
}

void TSquare::update()
{
  refreshImage();
  if (ISquareControl* control = this->control())
    control->Update();
}

// --- Moves ---

TSquare* TSquare::swap(TSquare* aOther)
{
  TBoardExData* data = Owner();
  if (!data)
    return this;
  TCustomRoomInterf* room = synchScreen(*this);
  // Without a synchronisation (or when the screen cannot open one) an error passes on.
  if (!room || !room->synchPrepare(true)) {
    data->Swap(this, aOther);
    return this;
  }
  const TLiveRef<TCustomRoomInterf> alive(room);
  try {
    room->Room()->SetLocked(true);
    data->Swap(this, aOther);
    room->Room()->SetLocked(false);
    room->synchDone(true);
  } catch (const std::exception&) {
    // The room configuration returns to its snapshot and the error ends here.
    if (TCustomRoomInterf* still = alive.get())
      still->synchCancel(true);
  }
  return this;
}
