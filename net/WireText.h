// Texts of a parsed stanza as the parser holds them (UTF-8), turned into QString only where a
// caller keeps or needs one. Reading a roster or a presence compares most of its texts with
// what the entry already holds, and an unchanged text then costs no conversion.
//
// The fast paths take ASCII text only: QString::fromUtf8 replaces invalid bytes and drops a
// leading byte order mark, so text with any byte above 0x7F is always converted and compared
// as QString, and every answer equals the one the converted text gives.
#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <string_view>

// Whether every byte is below 0x80.
bool isAsciiText(std::string_view utf8);

// A text of a parsed stanza (valid while its document lives) or a caller's QString.
class TWireText {
public:
  TWireText() : fConverted(true) {}
  explicit TWireText(const QString& text) : fText(text), fConverted(true) {}
  explicit TWireText(std::string_view utf8) : fUtf8(utf8) {}

  bool isEmpty() const { return fConverted ? fText.isEmpty() : fUtf8.empty(); }
  // The text as QString::fromUtf8 gives it; converted on the first call.
  const QString& text() const;
  // Whether text() equals `other`; ASCII text is compared without conversion.
  bool equals(QStringView other) const;
  // The bytes, whatever they hold, when the text is not yet converted; nothing otherwise.
  bool rawBytes(std::string_view& bytes) const
  {
    if (fConverted)
      return false;
    bytes = fUtf8;
    return true;
  }

private:
  std::string_view fUtf8;
  mutable QString fText;
  mutable bool fConverted = false;
};

// Room for a JID on the stack: longer ones still work, in allocated room.
using TJidBuffer = QVarLengthArray<char16_t, 96>;

// `utf8` as lowerCased(QString::fromUtf8(utf8)) gives it: ASCII text widened and lowered into
// `buffer`, other text converted into `storage`. The view points into one of them.
QStringView lowerCasedView(std::string_view utf8, TJidBuffer& buffer, QString& storage);

struct TJidViews;
// The common JID in one pass: when `utf8` is 16 to 64 bytes of ASCII without blanks or control
// characters, its text lower-cased into `buffer` (as lowerCasedView gives it) and its parts, as
// splitJidViews gives them for that text, as views into `buffer`: with no blank to trim, each
// part is the plain slice between the first "/" and the first "@" before it, found while the
// bytes are lowered. False (nothing given) for any other text, which the general path reads.
bool plainJidViews(std::string_view utf8, TJidBuffer& buffer, TJidViews& parts);
