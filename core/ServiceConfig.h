// The service constants shipped inside the program (":/content/service.ini").
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// The value of `key` in `[section]` of an ini text, trimmed; an empty text when the section or
// key is missing. Section and key names are compared without regard to case; lines starting
// with ";" or "#" are comments; a UTF-8 signature and CR LF line ends are accepted.
QString serviceIniValue(const QByteArray& iniText, QStringView section, QStringView key);

// The user ids of a comma-separated service value, in order; blanks around an item are ignored,
// and an item that is not a decimal 32-bit id is skipped.
QList<quint32> serviceIdList(QStringView aValue);

// The text of the shipped file. Raises Exception when the resource is missing or larger than
// a service file can be (64 KiB).
QByteArray serviceIniText();

// The domain of the online service as shipped with the build (never a user override): the data
// folders are named after it. Read once; raises Exception when the resource is missing or the
// domain is not usable as a single folder name.
QString serviceDomain();
