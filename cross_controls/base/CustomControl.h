// TCustomControl, the root of the accessible controls: one layout node of the flexbox engine,
// one native control of the desktop (owned by the control) and the control's place in the tree
// (its owner container and its screen). Layout properties go to the node, size and position to
// the native control.
//
// Ownership of the node: a control owns its node until a container places it among its own
// node's children (PlaceNode); from then on the container's node holds it, until the container
// gives it back (TakeNodeBack) or the control is destroyed. A control always has a node.
//
// Main thread only: the entry points that change a control assert it.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"
#include "core/Variant.h"
#include "cross_controls/flex/FlexBox.h"
#include "platform/NativeControl.h"

#include <memory>

class IControlContainer;
class IControlScreen;
struct TClassInfo;

// Which limit of the node's size a control's MinWidth, MaxWidth, MinHeight, MaxHeight is.
enum class TSizeLimit { MinWidth, MaxWidth, MinHeight, MaxHeight };

class TCustomControl : public TObject {
public:
  // fOwner := aOwner when it is a control (the screen is then the owner's), else nil; the
  // control has no native control yet (the concrete class gives it one, SetObj). It does not
  // join the owner's children: the container's factories do that.
  explicit TCustomControl(TObject* aOwner);
  TCustomControl(const TCustomControl&) = delete;
  TCustomControl& operator=(const TCustomControl&) = delete;
  // 1. An owner container deletes the control; its node is freed. 2. The native control
  // leaves its native parent and is freed. 3. A screen whose focus control it was takes the
  // owner as focus control, without moving the keyboard focus.
  ~TCustomControl() override;

  // The script class TCustomControl with its constructor, properties, methods and member
  // handler.
  static const TClassInfo& ScriptClassInfo();

  // --- Place in the tree ---
  TCustomControl* Owner() const;
  // A new owner: a container that lists the control lets it go first (its node comes back to
  // the control) and the screen keeps it until the screen is destroyed, unless freed before.
  void setOwner(TCustomControl* aValue);
  IControlScreen* Interf() const;
  // aValue is a screen, which is a control: an interface of no object holds nothing.
  void SetInterf(IControlScreen* aValue);
  bool Initialized() const;
  TNativeControl* Obj() const;
  // Native parent: taken when the control has none yet, or when p is nullptr (which detaches
  // the native control and clears Initialized); a placed control ignores a further parent.
  void SetParent(TNativeControl* p);
  // Into the container p: the owner container moves the control there (when it has
  // children), and the control follows: p becomes its owner, p's screen its screen, and p's
  // native control its native parent even when it was placed already. Nothing when p or the
  // owner is not a container, or when p is the control itself or lies below it.
  void SetParent(TCustomControl* p);
  TCustomControl* getSelf();
  // The owner container puts the control last among its children and in front natively.
  void bringToFront();

  // --- The node, for containers ---
  TFlexBox* FlexBox() const;
  // The node joins aParent's children at aIndex (aParent owns it from then on).
  void PlaceNode(TFlexBox& aParent, int aIndex);
  // The node leaves its parent node with its style and subtree; the control owns it again.
  void TakeNodeBack();

  // --- Published properties ---
  const TVariant& Data() const;
  void SetData(const TVariant& aValue);
  int CalculatedWidth() const;
  int CalculatedHeight() const;
  // Native size and position; writes truncate toward zero.
  void SetWidth(float aValue);
  void SetHeight(float aValue);
  float Left() const;
  void SetLeft(float aValue);
  float Top() const;
  void SetTop(float aValue);
  TPositionType PositionType() const;
  void SetPositionType(TPositionType aValue);
  float FlexGrow() const;
  // A factor above 0 also turns Autosize off.
  void SetFlexGrow(float aValue);
  float FlexShrink() const;
  void SetFlexShrink(float aValue);
  float FlexBasis() const;
  void SetFlexBasis(float aValue);
  // Lengths read their number, 1e21 when unset. A limit above 0 is stored in points, 0 or
  // less makes it undefined; a margin of 0 or more is stored in points, a negative one makes
  // it undefined. Margins take the edges Left, Top, Right, Bottom, Start and Stop.
  float SizeLimit(TSizeLimit aLimit) const;
  void SetSizeLimit(TSizeLimit aLimit, float aValue);
  float Margin(TEdge aEdge) const;
  void SetMargin(TEdge aEdge, float aValue);
  TAlign AlignSelf() const;
  void SetAlignSelf(TAlign aValue);
  TDirection Direction() const;
  void SetDirection(TDirection aValue);

  // --- Public properties ---
  bool Enabled() const;
  // Sets the native control's flag when it differs.
  void setEnabled(bool aValue);
  bool Visible() const;
  // Sets the native control's flag when it differs; a hidden control takes no room (node
  // display None), a shown one takes part (Flex).
  void setVisible(bool aValue);
  // Order keys among the owner's children and of the game panels' updates; -1 at first.
  int flexOrder() const;
  void SetflexOrder(int aValue);
  int flexPriority() const;
  void SetflexPriority(int aValue);

  // --- Virtual operations, with the base behaviour ---
  // Measures the content of auto-sizing controls; nothing here.
  virtual void UpdateSize() {}
  virtual bool GetFocusable() const { return true; }
  virtual void SetFocusable(bool) {}
  // -1: the control has no font.
  virtual int GetfontSize() const { return -1; }
  virtual void SetfontSize(int) {}
  virtual float GetWidth() const;
  virtual float GetHeight() const;
  virtual bool GetAutosize() const { return false; }
  virtual void SetAutosize(bool) {}
  virtual bool GetFocused() const { return false; }

protected:
  // For screens (controls that implement IControlScreen), from their constructor: a screen
  // that no control owns is its own screen.
  void SetOwnScreen(IControlScreen* aSelf);
  // The concrete class's native control; the control owns and frees it.
  void SetObj(std::unique_ptr<TNativeControl> aObj);
  // The native bounds at once, each value truncated toward zero.
  void SetNativeBounds(float aLeft, float aTop, float aWidth, float aHeight);

private:
  // The script constructor: a control of this base class gets a generic native control (a
  // plain window), so that its size, position, Enabled and Visible are those of a real one.
  static TCustomControl* createForScript(TObject* aOwner);
  void setNativeBounds(const QRect& bounds);

  bool fInitialized = false;
  // The node the control uses; fOwnNode holds it while no parent node does.
  TFlexBox* fFlexBox = nullptr;
  std::unique_ptr<TFlexBox> fOwnNode;
  // Owner and screen read as nil once freed, so a control whose owner a script freed first
  // never touches it. A screen in its own destruction no longer reads as a screen.
  TLiveRef<TCustomControl> fOwner;
  std::unique_ptr<TNativeControl> fObj;
  TLiveRef<IControlScreen> fInterf;
  TVariant fData;
  int fFlexOrder = -1;
  int fFlexPriority = -1;
};
