// The factory of native controls over Qt Widgets: each kind's control, and the plain text
// widget of the kinds that need no control of their own (see QtNativeControl.h).
#include "platform/qt/QtEdits.h"
#include "platform/qt/QtForm.h"
#include "platform/qt/QtHostWindow.h"
#include "platform/qt/QtLabel.h"
#include "platform/qt/QtLeafControls.h"
#include "platform/qt/QtLists.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtPaintBox.h"
#include "platform/qt/QtScrollBox.h"
#include "platform/qt/QtStaticText_p.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/QtStyle.h"
#include "platform/qt/accessible/QtAccessibleControl.h"

namespace {

std::unique_ptr<QWidget> createWidget(TNativeKind kind)
{
  switch (kind) {
  case TNativeKind::StaticText: return std::make_unique<TQtControlWidget<TStaticText>>();
  // The leaf kinds make their own widgets (QtLeafControls.h).
  case TNativeKind::Button:
  case TNativeKind::CheckBox:
  case TNativeKind::Form:
  case TNativeKind::Panel:
  case TNativeKind::Layout:
  case TNativeKind::ScrollBox:
  case TNativeKind::TrackBar:
  case TNativeKind::DateEdit:
  case TNativeKind::Label:
  case TNativeKind::Edit:
  case TNativeKind::ComboBox:
  case TNativeKind::ListView:
  case TNativeKind::ListBox:
  case TNativeKind::PaintBox:
  case TNativeKind::Image:
  case TNativeKind::StatusBar: break;
  }
  return std::make_unique<TQtControlWidget<QWidget>>();
}

} // namespace

std::unique_ptr<TNativeControl> createQtNativeControl(TNativeKind kind, TSpeechOutput& speech)
{
  // Before the widget exists, so that no interface of Qt's own is ever cached for it, and no
  // widget is polished twice.
  installQtAccessibleFactory();
  installQtStyle();
  if (kind == TNativeKind::Layout)
    return std::make_unique<TQtHostWindow>(speech);
  if (kind == TNativeKind::ScrollBox)
    return std::make_unique<TQtScrollBox>(speech);
  if (kind == TNativeKind::Form)
    return std::make_unique<TQtForm>(speech);
  switch (kind) {
  case TNativeKind::CheckBox: return std::make_unique<TQtCheckBox>(speech);
  case TNativeKind::Button: return std::make_unique<TQtButton>(speech);
  case TNativeKind::TrackBar: return std::make_unique<TQtTrackBar>(speech);
  case TNativeKind::DateEdit: return std::make_unique<TQtDateEdit>(speech);
  case TNativeKind::Edit: return std::make_unique<TQtEdit>(speech);
  case TNativeKind::ComboBox: return std::make_unique<TQtComboBox>(speech);
  case TNativeKind::Label: return std::make_unique<TQtLabel>(speech);
  case TNativeKind::ListView: return std::make_unique<TQtListView>(speech);
  case TNativeKind::ListBox: return std::make_unique<TQtListBox>(speech);
  case TNativeKind::PaintBox: return std::make_unique<TQtPaintBox>(speech);
  case TNativeKind::Image: return std::make_unique<TQtImage>(speech);
  case TNativeKind::StatusBar: return std::make_unique<TQtStatusBar>(speech);
  default: break;
  }
  return std::make_unique<TQtNativeControl>(kind, createWidget(kind), speech);
}
