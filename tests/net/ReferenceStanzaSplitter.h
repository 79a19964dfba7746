// The stanza cutting rules written the direct way: every call rescans the whole buffer.
// Tests and the fuzz target compare TStanzaReader against it on the same fed texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Collects fed text in a buffer and cuts complete pieces off its front until no more can be cut.
// Each feed first rewrites the stream prefix, then calls split in a loop and sorts what it returns
// into results. The unread tail and the name of the element being waited for stay between feeds,
// so an element may arrive in many parts. A successful cut shortens the buffer and forgets the
// name.
class TReferenceStanzaSplitter {
public:
  enum class TKind { Piece, StreamEnd, NoMarkup };
  using TResult = std::vector<std::pair<TKind, std::string>>;

  // Appends `text` and cuts every piece that is complete.
  TResult feed(const std::string& text)
  {
    TResult out;
    fBuff += text;
    // Run over the whole buffer, so a tag divided between two feeds is still found. It must come
    // before cutting, because fRootTag is spelled with the underscore.
    replaceAll("<stream:", "<stream_");
    replaceAll("</stream:", "</stream_");
    for (;;) {
      bool noMarkup = false;
      std::string piece = split(noMarkup);
      if (noMarkup)
        out.emplace_back(TKind::NoMarkup, std::string());
      if (piece == "</" + fRootTag + ">") {
        fBuff.clear();
        out.emplace_back(TKind::StreamEnd, std::string());
        break;
      }
      if (!piece.empty()) {
        // Declarations and comments, which start with <? or <!, are taken off the buffer but not
        // reported.
        if (!(piece.size() >= 2 && (piece[1] == '?' || piece[1] == '!'))) {
          // The stream's opening tag has no end tag yet, so it is closed here: <stream_stream
          // a='1'> becomes <stream_stream a='1'/>.
          if (piece.size() >= 9 && piece.rfind("<" + fRootTag, 0) == 0 && !endsWith(piece, "/>")) {
            piece.pop_back();
            piece += "/>";
          }
          out.emplace_back(TKind::Piece, piece);
        }
        fRoot.clear();
        continue;
      }
      // split cannot cut a closing tag that stands alone: with no blank in it no name is read, so
      // the whole buffer is compared instead.
      if (fBuff == "</" + fRootTag + ">") {
        fBuff.clear();
        out.emplace_back(TKind::StreamEnd, std::string());
      }
      break;
    }
    return out;
  }

  const std::string& buffer() const { return fBuff; }
  const std::string& root() const { return fRoot; }

private:
  static bool endsWith(const std::string& s, const std::string& tail)
  {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
  // count as blank.
  static bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

  void replaceAll(const std::string& from, const std::string& to)
  {
    for (size_t p = 0; (p = fBuff.find(from, p)) != std::string::npos; p += to.size())
      fBuff.replace(p, from.size(), to);
  }

  // One cut, with 1-based positions as the rules state them.
  std::string split(bool& noMarkup)
  {
    // A reference, not a copy: each piece must be taken before fBuff is assigned, or it would be
    // cut from the shortened text.
    const std::string& s = fBuff;
    bool allBlank = true;
    for (char c : s)
      allBlank = allBlank && blank(c);
    if (allBlank)
      return {};
    const size_t i0 = s.find('<');
    if (i0 == std::string::npos) {
      noMarkup = true;
      return {};
    }
    const std::string t = s.substr(i0);
    const size_t g = t.find('>') == std::string::npos ? 0 : t.find('>') + 1;
    const size_t c = t.find("/>") == std::string::npos ? 0 : t.find("/>") + 1;
    if (g == 0 && c == 0)
      return {};
    if (fRoot.empty()) {
      // Position of the first blank, or 0 without a space; tab and line ends count only if a space
      // exists too. For <message id='1'> it is 9, and the name is the 7 characters after the
      // bracket.
      size_t w = t.find(' ') == std::string::npos ? 0 : t.find(' ') + 1;
      if (w > 0)
        for (char ch : {'\t', '\n', '\r'}) {
          const size_t p = t.find(ch);
          if (p != std::string::npos && p + 1 < w)
            w = p + 1;
        }
      std::string name;
      if (0 < c && c < w)
        name = t.substr(1, c - 2);
      else if (g < w)
        name = t.substr(1, g - 2);
      else if (w >= 2)
        name = t.substr(1, w - 2);
      while (!name.empty() && blank(name.front()))
        name.erase(0, 1);
      while (!name.empty() && blank(name.back()))
        name.pop_back();
      // These tags are whole at their first >, so no name is kept to wait for an end tag.
      if (name == "?xml" || name == "!ENTITY" || name == "!--" || name == "!ATTLIST" || name == fRootTag) {
        const std::string piece = t.substr(0, g);
        fRoot.clear();
        fBuff = s.substr(i0 + g);
        return piece;
      }
      fRoot = name;
    }
    // True when the first > belongs to the first />, as in <a/> with c at 3 and g at 4.
    if (g == c + 1) {
      const std::string piece = t.substr(0, g);
      fRoot.clear();
      fBuff = s.substr(i0 + g);
      return piece;
    }
    const std::string n = fRoot;
    // Two elements of one name back to back are parted here; the search for the last end tag below
    // would join them.
    const size_t p = s.find("</" + n + "><" + n);
    if (p != std::string::npos) {
      const size_t len = p + n.size() + 3;
      const std::string piece = s.substr(0, len);
      fBuff = s.substr(len);
      fRoot.clear();
      return piece;
    }
    const size_t p0 = s.find("<" + n);
    if (p0 == std::string::npos)
      return {};
    // The last end tag is taken, so children of the same name stay inside the piece.
    const size_t q = s.rfind("</" + n + ">");
    if (q == std::string::npos || q <= p0)
      return {};
    const size_t endPos = q + n.size() + 3;
    const std::string piece = s.substr(i0, endPos - i0);
    fBuff = s.substr(endPos);
    fRoot.clear();
    return piece;
  }

  std::string fBuff;
  std::string fRoot;
  const std::string fRootTag = "stream_stream";
};
