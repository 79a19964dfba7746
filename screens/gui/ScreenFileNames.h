// Names before paths: the texts that name a screen's files (its identifier, its uniqueID) and
// the files it downloads become file names here, and only here, before any path is built.
#pragma once

#include <QString>

// The longest screen file name taken, in UTF-8 bytes (well under the 255 bytes of a name on
// the usual Linux file systems, leaving room for an extension and a temporary suffix).
inline constexpr qsizetype kMaxScreenFileNameBytes = 200;

// The screen identifier or uniqueID as the base name of its cache and content files, unchanged;
// an empty text when the name is refused: empty, "." or "..", a leading ".", any "/", "\", ":"
// or control character, or more than kMaxScreenFileNameBytes bytes.
QString screenFileName(const QString& id);

// A downloaded file's name in the temporary folder: every ".." removed, then every "\", "/"
// and ":"; an empty text when the result is empty or holds a control character.
QString tempFileName(const QString& name);

// The name a download takes from its address: the last path component of the url with the
// query that follows it (an address "https://h/a/b.zip?v=1" gives "b.zip?v=1"), reduced as
// tempFileName reduces names.
QString urlFileName(const QString& url);
