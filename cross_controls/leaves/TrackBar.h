// TTrackBar, the slider: a position in a range, moved by 1 with the arrows and by 10 with Page
// Up and Page Down; every change of the position runs onChanged. It runs no press machine.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

class INativeTrackBar;

class TTrackBar : public TLeafControl {
public:
  // What a track bar made without them takes.
  static constexpr int kDefaultPos = 50;
  static constexpr int kDefaultMin = 0;
  static constexpr int kDefaultMax = 100;
  // Its measured size: at least this wide, exactly this high.
  static constexpr int kMinWidth = 100;
  static constexpr int kHeight = 25;

  // TLeafControl's construction with a native slider; then minimum := aMin, maximum := aMax,
  // position := aPos, in this order.
  TTrackBar(
      TObject* aOwner, const QString& aName, int aPos = kDefaultPos, int aMin = kDefaultMin, int aMax = kDefaultMax);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addTrackBar).
  static void RegisterControlClass();

  TNotifyEvent onChanged;

  INativeTrackBar& NativeTrackBar() const;
  // When Autosize: MinWidth := kMinWidth, MaxWidth := the native parent's width, MinHeight
  // and MaxHeight := kHeight.
  void UpdateSize() override;

private:
  static TTrackBar* createForScript(TObject* aOwner, const QString& aName, qint32 aPos, qint32 aMin, qint32 aMax);
  void Changed();
};
