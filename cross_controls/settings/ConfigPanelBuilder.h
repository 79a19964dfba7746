// TConfigPanelBuilder, the settings panels: a parameter's control by its kind, made through
// the containers' factories and bound both ways to the parameter (ConfigPanelControls.cpp),
// and the panels of a set: the room settings panel with its "hide" check box, "done" button
// and menu items, and the panel of one section (ConfigPanels.cpp).
//
// Controls by kind: cpBool a check box straight in the parent; the integer kinds, cpStr and
// cpUStr a row (a panel named after the parameter) with a label and a text edit "edit";
// cpFloat a row with a track bar "trackbar" from 0 to 100; cpEnum a row with a combo box
// "combobox" of the translated names. Other kinds have none. Each control's value event
// writes through the parameter's change flow while the parameter is still bound to it.
//
// Deviations from the specified behaviour (the decisions):
// - a number typed into an edit is clamped to the kind's range (TConfigParam::editTextValue)
//   rather than stored as any 64-bit value;
// - a local enumeration's choice does not set its set's lock flag directly afterwards, which
//   would leave parked changes neither applied nor dropped;
// - a refusal raised by the change flow (a read-only parameter, a setting only the user
//   writes changed through a control by a script) is written to the log: the control's
//   event has no caller to take it.
//
// Main thread only.
#pragma once

#include "config/ConfigLinks.h"

class TConfigParam;
class TContainer;
class TControl;

class TConfigPanelBuilder : public IConfigPanelBuilder {
public:
  // The font size of the labels, check boxes and combo boxes.
  static constexpr int kFontSize = 10;
  // The edit's and the track bar's minimum widths.
  static constexpr float kEditMinWidth = 50;
  static constexpr float kTrackBarMinWidth = 200;
  // The track bar's range: the value in hundredths.
  static constexpr int kTrackBarMax = 100;
  static constexpr double kTrackBarScale = 100.0;
  // The values of i__.mode the "hide" check box sets (rmHidden and rmWaiting of the room
  // modes).
  static constexpr qint32 kModeHidden = 3;
  static constexpr qint32 kModeWaiting = 1;

  // Installs one builder for the process (IConfigPanelBuilder::install); again: nothing.
  static void InstallBuilder();

  TObject* Visualization(TConfigParam& aParam, TObject* aParent) override;
  void resetVisualization(TConfigParam& aParam) override;
  TObject* ShowPanel(TConfigManager& aSet,
                     TObject* aContainer,
                     const TConfigNotifyEvent& aOnDone,
                     const TConfigNotifyEvent& aOnClose,
                     bool aHideChecked) override;
  TObject* Show(TConfigManager& aSet, TObject* aParent, const QString& aSection) override;
};

// The control events of the settings panels: each writes the control's state into the
// parameter bound to sender, nothing when the parameter has let the control go.
namespace config_panel_events {
void checkboxClickEvent(TObject* sender);
void textEditChangedEvent(TObject* sender);
void TrackBarChangedEvent(TObject* sender);
void ComboBoxChangedEvent(TObject* sender);
} // namespace config_panel_events
