// The reader of a member line's value: "<user record>|<private term>|<public term>" (the room
// state, user rooms' member lines, the "synch" and "ruc" pushes).
//
// Section terms keep "|" raw inside text values, so a plain split at "|" would cut such a term
// apart. The record is Base64 and holds no "|"; a part that starts with "{" is therefore read
// to its balanced closing brace (braces inside double quotes do not count, a quote always
// opens or closes, as the term scanner reads them) and only then up to the next "|". A part
// whose braces do not balance ends at the next "|", as a plain split would end it. Lines
// without braces read exactly as a plain split reads them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The parts of a member line's value, in order.
QStringList splitMemberParts(QStringView aValue);
// The same split at aSeparator (a user room's member lines separate their fields with "#").
QStringList splitMemberParts(QStringView aValue, QChar aSeparator);
