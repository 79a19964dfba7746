// The leaf kinds for tests: see HeadlessLeafControls.h.
#include "platform/headless/HeadlessLeafControls.h"

#include "core/DateFormat.h"
#include "core/FormatSettings.h"

#include <algorithm>
#include <cmath>

THeadlessCheckBox::THeadlessCheckBox(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::CheckBox)
{}

THeadlessButton::THeadlessButton(THeadlessGuiPlatform& platform) : THeadlessNativeControl(platform, TNativeKind::Button)
{}

THeadlessTrackBar::THeadlessTrackBar(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::TrackBar)
{}

void THeadlessTrackBar::setPosition(int position)
{
  position = std::clamp(position, fMinimum, fMaximum);
  if (position == fPosition)
    return;
  fPosition = position;
  changeByUser();
}

// As the toolkit's slider: the other bound follows a bound moved past it, and the position
// stays in range.
void THeadlessTrackBar::setMinimum(int minimum)
{
  fMinimum = minimum;
  fMaximum = std::max(fMaximum, minimum);
  setPosition(fPosition);
}

void THeadlessTrackBar::setMaximum(int maximum)
{
  fMaximum = maximum;
  fMinimum = std::min(fMinimum, maximum);
  setPosition(fPosition);
}

THeadlessDateEdit::THeadlessDateEdit(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::DateEdit)
{}

QString THeadlessDateEdit::text() const
{
  return FormatDateTime(formatsettings::kShortDateFormat, fDate);
}

// The picker keeps the day only.
void THeadlessDateEdit::setDate(double date)
{
  date = std::clamp(std::floor(date), fMin, fMax);
  if (date == fDate)
    return;
  fDate = date;
  changeByUser();
}

// As the toolkit's picker: the other bound follows a bound moved past it, and the date stays
// within them.
void THeadlessDateEdit::setMinDate(double date)
{
  fMin = date;
  fMax = std::max(fMax, date);
  setDate(fDate);
}

void THeadlessDateEdit::setMaxDate(double date)
{
  fMax = date;
  fMin = std::min(fMin, date);
  setDate(fDate);
}

void THeadlessDateEdit::pickByUser(double date)
{
  if (!fReadOnly)
    setDate(date);
}
