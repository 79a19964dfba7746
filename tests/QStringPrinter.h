// Readable failure messages for Qt texts: GoogleTest prints a QString as its text in quotes.
// One definition for every test header that wants it.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
  *os << '"' << text.toStdString() << '"';
}
