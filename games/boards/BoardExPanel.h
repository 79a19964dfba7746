// TBoardExPanel, the panel that shows one board as a grid of square controls (BoardExItem.h),
// optionally framed by strips of coordinate labels (BorderPanel.h), turned by the board's
// rotation in quarter turns: rotation 90 turns the board clockwise, so that square (0, 0) ends
// at the top right. The panel walks the grid by keyboard in two dimensions
// (BoardNavigation.cpp): arrows step, Home, End, Page Up and Page Down jump to an edge, Alt and
// Ctrl make a step diagonal, squares that cannot take the focus are passed over, and the keys
// move the way they point on the screen whatever the rotation.
//
// The squares and strips are made once, for the board's size at creation; a later change of
// the board's size is not followed.
//
// Main thread only.
#pragma once

#include "games/CustomExPanel.h"
#include "games/boards/BoardLinks.h"

#include <QSize>

#include <array>

class TBoardExDataItem;
class TBorderPanel;
class THtScriptParser;
struct TClassInfo;

// Which strips frame the squares. ORDER MATTERS: scripts hold the numbers.
enum class TBorderType : quint8 {
  // No strips.
  btNone,
  // Numbers left and right, letters above and below.
  btChess,
  // Letters above only.
  btTable,
};
inline constexpr std::array<const char16_t*, 3> kBorderTypeNames = {u"btNone", u"btChess", u"btTable"};

class TBoardExPanel : public TCustomExPanel, public IBoardPanel {
public:
  // The thickness of a strip.
  static constexpr qint32 kBorderSize = 10;

  // 1-10 of the creation: the game panel of aData (which shows it), two-dimensional keys, the
  // board's rotation := aRotation, the strips of aBorder, one control per square, focusable.
  TBoardExPanel(TObject* aOwner, const QString& aName, TBoardExDataItem* aData, TBorderType aBorder, qint32 aRotation);
  ~TBoardExPanel() override;

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addBoardExPanel).
  static void RegisterControlClass();

  TBoardExDataItem* Board() const;
  TBorderType BorderType() const { return fBorderType; }
  qint32 BorderSize() const { return fBorderSize; }
  TBorderPanel* BorderLeft() const;
  TBorderPanel* BorderRight() const;
  TBorderPanel* BorderTop() const;
  TBorderPanel* BorderBottom() const;
  // What the last navigation key was: horizontal, and with Alt or Ctrl.
  bool LastHorizontal() const { return fLastHorizontal; }
  bool LastModified() const { return fLastModified; }
  void SetLastKey(bool aHorizontal, bool aModified);

  // --- Layout ---
  // layoutBoard, then the toolkit's size.
  void setSize(int aWidth, int aHeight) override;
  // Places the strips and the square controls in aWidth x aHeight (see BoardExPanel.cpp).
  void layoutBoard(qint32 aWidth, qint32 aHeight);
  // The window's size changed: the board is laid out in it again, unless the panel is placed
  // absolutely or its screen is being destroyed.
  void resized();
  // The inherited placement; a changed window size runs resized.
  bool ApplyLayout() override;
  void SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight) override;

  // --- IBoardPanel ---
  // Turns the strips from rotation aFrom to aTo, one clockwise quarter at a time.
  void rotateBorders(qint32 aFrom, qint32 aTo) override;

  // --- TCustomExPanel ---
  // The panel stops announcing changes until the focused square changes, then the base.
  void itemClicked(TCustomExItem* aItem) override;
  bool navigateHorizontal(TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey) override;
  bool navigateVertical(TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey) override;

private:
  // The two navigations' shared steps (BoardNavigation.cpp).
  bool navigate(bool aHorizontal, TShiftState aShift, bool aForward, bool aToEnd, bool aRemapped, quint16 aKey);
  // Step 10 of the navigation: a move from the focused item `focused` to aTarget, or the refusal
  // when they are the same.
  void moveOrRefuse(TCustomExItem* focused, TCustomExItem* aTarget, bool aHorizontal, bool aModified, quint16 aKey);
  // Adds a strip of aCount labels.
  TBorderPanel* addStrip(qint32 aCount, bool aLetters);

  qint32 fBorderSize = kBorderSize;
  TLiveRef<TObject> fBorderLeft;
  TLiveRef<TObject> fBorderRight;
  TLiveRef<TObject> fBorderTop;
  TLiveRef<TObject> fBorderBottom;
  TBorderType fBorderType = TBorderType::btNone;
  bool fLastHorizontal = false;
  bool fLastModified = false;
  // The window size the board was last laid out for by a resize.
  QSize fLaidOutSize;
};

// The enumeration TBorderType and the classes TBoardExItem and TBoardExPanel, and the
// containers' "addBoardExPanel".
void RegisterBoardExPanelScripts(THtScriptParser* aGlobal);
