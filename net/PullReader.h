// A strict pull scanner over the bytes of one stanza piece, for the stanzas common enough that
// a parsed document per stanza costs more than their handling: it reads start tags, their
// attributes, text and end tags in order, and fails at anything outside the small subset of
// XML whose reading it knows to equal the document parser's (pugixml with parse_default, as
// TXmpp parses every piece). A failed scan changes nothing: the caller then parses the piece
// as a document, which reads it or reports it as malformed.
//
// The subset:
//  - Names are ASCII letters, digits, '_', '-' and '.', not starting with a digit, '-' or '.';
//    no prefix (a name with ':' fails), except the attribute xml:lang.
//  - Attribute values are quoted with ' or ", and hold no '<' and no byte below 0x20 (the
//    parser turns tab and line breaks there into spaces).
//  - Text holds no byte below 0x20 but tab and line feed (a carriage return is normalised by
//    the parser, a NUL ends its input).
//  - References: &amp; &lt; &gt; &apos; &quot; only; any other '&' fails (character references
//    too).
//  - No comment, CDATA, processing instruction or declaration ("<!" and "<?" fail).
// Blank text (only spaces, tabs and line breaks) before a tag is dropped, as the parser drops it.
// Allocation-free: texts are views into the piece, or into `decoded` for a text with
// references (its room, reserved at the first such text, is the piece's size, which no decoded
// text of the piece can pass, so earlier views stay valid).
#pragma once

#include <string>
#include <string_view>

class TPullReader {
public:
  // `decoded` is emptied; it holds the decoded texts for as long as their views are used.
  TPullReader(std::string_view piece, std::string& decoded);
  TPullReader(const TPullReader&) = delete;
  TPullReader& operator=(const TPullReader&) = delete;

  // Skips blank text (space, tab, line feed, carriage return).
  void skipBlanks()
  {
    while (fAt != fEnd && isBlank(*fAt))
      ++fAt;
  }
  bool atEnd() const { return fAt == fEnd; }
  // Whether an end tag ("</") starts here.
  bool atEndTag() const { return fEnd - fAt >= 2 && fAt[0] == '<' && fAt[1] == '/'; }
  // Reads "<" and the element's name; false unless a start tag of the subset starts here.
  bool startTag(std::string_view& name);

  // What follows in an open start tag.
  enum class TTagItem {
    Attribute,  // `name` and `value` hold the next attribute (value decoded)
    Open,       // ">": the element's content follows
    SelfClosed, // "/>": the element is complete
    Fail        // outside the subset
  };
  TTagItem tagItem(std::string_view& name, std::string_view& value);
  // Reads text up to the next "<" (or the end), decoded; blank text reads as ''. False when it
  // is outside the subset.
  bool text(std::string_view& value);
  // Reads "</name", blanks and ">"; false unless exactly that is here.
  bool endTag(std::string_view name);

  // The parser's white space: space, tab, line feed and carriage return.
  static bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

private:
  // Reads a name of the subset (xml:lang also when `attribute`) at the position.
  bool readName(std::string_view& name, bool attribute);
  // The end of an attribute: the item read, unless a name follows the value straight away.
  TTagItem afterValue() const;
  // Decodes the raw bytes [from, to) into `decoded`; false at a reference outside the subset.
  bool decode(const char* from, const char* to, std::string_view& value);

  const char* fAt;
  const char* fEnd;
  size_t fPieceSize;
  std::string& fDecoded;
};
