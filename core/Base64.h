// Base64 over raw bytes (standard alphabet, "=" padding): a line-breaking encoder and a
// lenient decoder, both single-pass and table-driven.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// Characters per encoded line; a full line carries 57 input bytes.
inline constexpr qsizetype kBase64LineLength = 76;

// What the encoder writes between two lines (never after the last one).
enum class TBase64LineBreak {
  CrLf,    // CR LF: the classic MIME line form
  Percent, // "%": the one-line form used inside term texts and settings values
  None,    // one unbroken line
};

// The Base64 of `data`, in lines of kBase64LineLength characters joined by `lineBreak`.
QByteArray base64Encode(QByteArrayView data, TBase64LineBreak lineBreak);

// Decodes Base64, skipping every character outside the alphabet (line breaks, "%", "=",
// blanks, anything else), so all line forms decode alike. A final group of two or three
// characters gives one or two bytes; a lone trailing character gives nothing. Never fails.
QByteArray base64Decode(QByteArrayView text);
QByteArray base64Decode(QStringView text);
