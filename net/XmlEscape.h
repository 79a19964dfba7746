// Escaping of the texts the client writes into its hand-built stanzas, so that every stanza
// stays one well-formed element while texts that are already escaped pass unchanged.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Where an escaped text goes: element content, or an attribute value in double quotes.
enum class TXmlTextKind {
  Content,
  Attribute,
};

// The UTF-8 text with "<" and ">" written as entities, "&" written as "&amp;" unless it
// begins one of the five predefined entities or a numeric character reference to a
// character XML allows ("&#34;" stays and still arrives as a quote), and, in attributes,
// '"' written as "&quot;"; the control characters XML forbids (U+0001 to U+001F but tab, LF
// and CR) written as U+FFFD. Every other byte (U+0000 included) is kept.
QByteArray xmlEscape(QByteArrayView utf8, TXmlTextKind kind);
QByteArray xmlEscape(const QString& text, TXmlTextKind kind);
