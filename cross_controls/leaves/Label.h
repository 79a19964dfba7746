// TLabel, the label: a text in a screen that names another control for the screen reader (its
// caption becomes that control's accessible name or description, by the kind of the control),
// passes the focus to it when clicked without an onClick, and is where a screen announces a
// change: Announcement speaks the text or shows it in the label as a live region, replaces the
// caption with it and, after a lifetime, restores the caption that was there before.
//
// An auto-sized label takes its minimum size from the first non-empty caption it measures and
// keeps it (later captions, announcements included, do not resize it); a word-wrapping label
// gets no minimum from a measurement: its layout node measures it instead, as tall as its text
// wrapped at the width the layout gives it, so that no line of it is cut (a minimum set by the
// script still counts).
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

class INativeLabel;

class TLabel : public TLeafControl {
public:
  // What the measurement adds to the caption's extent.
  static constexpr int kWidthExtra = 16;
  static constexpr int kHeightExtra = 2;
  // aLifetime of Announcement packs the caption's lifetime in ms (low half; 0: the caption is
  // not restored) and the delay of the spoken text in ms (high half).
  static constexpr quint32 kLifetimeMask = 0xFFFF;
  static constexpr int kDelayShift = 16;

  // TLeafControl's construction with a native label; then textAlign := centre, Autosize :=
  // not aWordWrap, wordWrap := aWordWrap; the caption is the language's text of Name when
  // Name is not empty.
  TLabel(TObject* aOwner, const QString& aName, bool aWordWrap = false);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addLabel).
  static void RegisterControlClass();

  INativeLabel& NativeLabel() const;
  QString Caption() const;
  // The native text, then the caption goes to the focus control.
  void SetCaption(const QString& aValue);
  // The sibling whose native control is the native focus control; nullptr when none or when
  // it is not among the owner's children (the native focus control stays in force then).
  TControl* GetfocusControl() const;
  // The native focus control := aControl's native control (nullptr clears it), then the
  // caption goes to the focus control.
  void SetfocusControl(TControl* aControl);
  bool GetwordWrap() const { return fWordWrap; }
  void SetwordWrap(bool aValue);
  // Set by the first measurement; never cleared.
  bool Measured() const { return fMeasured; }

  // The native tab stop: a label takes part in focus navigation only when set.
  bool GetFocusable() const override;
  void SetFocusable(bool aValue) override;
  // The named colour nearest to the native font colour, and back.
  TColor GetColor() const override;
  void SetColor(TColor aColor) override;
  // The accessible name of the label itself, with a name-change notification.
  void SetaccessibilityCaption(const QString& aValue) override;
  // Once: the caption is written back (handed over again); when Autosize and the caption is
  // not empty, MinWidth := TW(caption) + kWidthExtra, MinHeight := TH(caption) + kHeightExtra
  // and the label counts as measured. A label that does not wrap keeps MaxHeight :=
  // MinHeight. A wrapping label's node gets (or a label that stopped wrapping loses) its
  // measure function.
  void UpdateSize() override;
  // Speaks or shows the text and replaces the caption for a lifetime (Label.cpp lists the
  // steps).
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override;
  // The live setting off, the saved caption back, then the base's end.
  void AnnouncementExpired() override;
  // With a focus control (as focusControl reads it) and no onClick the focus control takes
  // the focus; otherwise the press machine's native click.
  void ObjClick() override;

private:
  static TLabel* createForScript(TObject* aOwner, const QString& aName);
  void HandOverCaption();
  void SyncWrapMeasure();

  bool fMeasured = false;
  bool fWordWrap = false;
};
