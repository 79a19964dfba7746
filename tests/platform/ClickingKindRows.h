// The native click of the kinds that click by themselves (push button, check box, label,
// edit), as both backends must raise it: between mouse-down and mouse-up, after a Space's key-up
// when its key-down was not consumed (not a label nor an edit), at each Enter key-down of a push
// button that was not consumed; a check box toggles first. A consumed key-down still types its
// character. Each backend plays a row's actions its own way and compares the notification log
// and the control's text afterwards.
#pragma once

#include "platform/NativeControl.h"
#include "platform/VirtualKeys.h"

#include <ostream>
#include <vector>

namespace clicking_rows {

enum class TAction { MouseClick, SpaceTap, EnterTap, EnterHeldWithOneRepeat };

struct TClickingRow {
  const char* Name;
  TNativeKind Kind;
  std::vector<TAction> Actions;
  // Keys whose key-down the handler consumes.
  std::vector<quint16> ConsumedDown;
  const char* Log;
  const char* Text; // the control's text afterwards
};

inline void PrintTo(const TClickingRow& row, std::ostream* os)
{
  *os << row.Name;
}

inline const std::vector<TClickingRow>& clickingRows()
{
  using A = TAction;
  static const std::vector<TClickingRow> rows = {
      {"ButtonMouseClicksBetweenDownAndUp",
       TNativeKind::Button,
       {A::MouseClick},
       {},
       "b mouse-down left 8,15 left\nb click\nb mouse-up left 8,15",
       ""},
      {"ButtonSpaceClicksAfterItsRelease",
       TNativeKind::Button,
       {A::SpaceTap},
       {},
       "b down 20\nb press  \nb up 20\nb click",
       ""},
      {"ButtonSpaceConsumedDownDoesNotClick",
       TNativeKind::Button,
       {A::SpaceTap},
       {kVkSpace},
       "b down 20\nb press  \nb up 20",
       ""},
      {"ButtonEnterClicksAtEachKeyDown",
       TNativeKind::Button,
       {A::EnterHeldWithOneRepeat},
       {},
       "b down d\nb click\nb down d\nb click\nb up d",
       ""},
      {"ButtonEnterConsumedDoesNotClick",
       TNativeKind::Button,
       {A::EnterTap},
       {kVkReturn},
       "b down d\nb press #13\nb up d",
       ""},
      {"CheckBoxMouseTogglesAndClicks",
       TNativeKind::CheckBox,
       {A::MouseClick},
       {},
       "b mouse-down left 8,15 left\nb click\nb mouse-up left 8,15",
       "1"},
      {"CheckBoxSpaceTwiceTogglesBack",
       TNativeKind::CheckBox,
       {A::SpaceTap, A::SpaceTap},
       {},
       "b down 20\nb press  \nb up 20\nb click\nb down 20\nb press  \nb up 20\nb click",
       "0"},
      {"CheckBoxEnterDoesNotClick", TNativeKind::CheckBox, {A::EnterTap}, {}, "b down d\nb press #13\nb up d", "0"},
      {"LabelMouseClicksBetweenDownAndUp",
       TNativeKind::Label,
       {A::MouseClick},
       {},
       "b mouse-down left 8,15 left\nb click\nb mouse-up left 8,15",
       ""},
      {"LabelKeysDoNotClick",
       TNativeKind::Label,
       {A::SpaceTap, A::EnterTap},
       {},
       "b down 20\nb press  \nb up 20\nb down d\nb press #13\nb up d",
       ""},
      {"EditMouseClicksBetweenDownAndUp",
       TNativeKind::Edit,
       {A::MouseClick},
       {},
       "b mouse-down left 8,15 left\nb click\nb mouse-up left 8,15",
       ""},
      {"EditKeysDoNotClick",
       TNativeKind::Edit,
       {A::SpaceTap, A::EnterTap},
       {},
       "b down 20\nb press  \nb change\nb up 20\nb down d\nb press #13\nb up d",
       " "},
  };
  return rows;
}

} // namespace clicking_rows
