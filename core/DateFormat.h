// Date-time values as texts and back, with the fixed regional settings (core/FormatSettings.h):
// short date "dd.mm.yyyy", long date "dddd, mmmm d, yyyy", short time "hh:nn", long time
// "hh:nn:ss", "." between date parts, ":" between time parts, English names.
//
// FormatDateTime's specifiers (letters in any case; quoted text and other characters are
// written as they are):
//
// | specifier | writes                                                                  |
// |-----------|-------------------------------------------------------------------------|
// | c         | the short date, then a blank and the long time unless it is midnight    |
// | d dd      | the day, without and with a leading zero                                |
// | ddd dddd  | the day's name, short ("Mon") and long ("Monday")                       |
// | ddddd dddddd | the short and the long date                                          |
// | m mm      | the month, without and with a leading zero; right after an h or hh specifier the minutes |
// | mmm mmmm  | the month's name, short ("Jan") and long ("January")                    |
// | yy yyyy   | the year in two and in four digits                                      |
// | h hh      | the hour (12-hour when the format has am/pm, a/p or ampm)               |
// | n nn, s ss| minutes, seconds                                                       |
// | z zzz     | milliseconds                                                            |
// | t tt      | the short and the long time                                             |
// | am/pm a/p ampm | the half of the day ("am/pm": "am" or "pm" in the case written; "ampm": "AM"/"PM") |
// | / :       | the date and the time separator                                         |
//
// Readers raise EConvertError "'%s' is not a valid date", "'%s' is not a valid time" or
// "'%s' is not a valid date and time".
#pragma once

#include <QString>

// An empty format formats as "c".
QString FormatDateTime(const QString& format, double value);

// A date written day.month[.year] (no year: this year; a year of one or two digits: within
// the century window).
double ReadDate(const QString& text);
// A time written hour:minute[:second[.msec]], optionally followed by AM or PM.
double ReadTime(const QString& text);
// A date, optionally followed by blanks and a time; or a time alone.
double ReadDateTime(const QString& text);
// A date and time read by a format of the specifiers d dd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm and literal characters. A text that ends before the format's time
// specifiers leaves the time at midnight; a format without date specifiers reads a time.
double ReadDateByFormat(const QString& text, const QString& format);
