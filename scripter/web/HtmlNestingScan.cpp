// The nesting scan (see HtmlNestingScan_p.h): a tokenizer that follows the HTML tokenizer's
// states closely enough to see the tags the parser sees, and feeds them to a model of the tree
// builder (HtmlTreeModel_p.h). Its work per tag is that of the model (a few looks at the
// stack), so the scan takes a fraction of the parse's time.
#include "scripter/web/HtmlNestingScan_p.h"

#include "scripter/web/HtmlTreeModel_p.h"

#include <algorithm>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

using htmlnesting::TText;
using htmlnesting::TTreeModel;

bool isBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAlpha(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The tokenizer: the tags of the text in the order the parser reads them.
class TTagScanner {
public:
  TTagScanner(const QByteArray& bytes, qint64 limit) : fText(bytes.constData(), size_t(bytes.size())), fModel(2, limit)
  {}

  qint64 run()
  {
    while (fPos < fText.size() && !fModel.past()) {
      switch (fMode) {
      case TText::Data: data(); break;
      case TText::RcData:
      case TText::RawText: rawText(); break;
      case TText::ScriptData: scriptData(); break;
      case TText::PlainText: fPos = fText.size(); break;
      }
    }
    return fModel.deepest();
  }

private:
  char at(size_t i) const { return i < fText.size() ? fText[i] : '\0'; }
  bool startsWith(size_t i, std::string_view what, bool anyCase = false) const
  {
    if (fText.size() - std::min(i, fText.size()) < what.size())
      return false;
    for (size_t k = 0; k < what.size(); ++k)
      if ((anyCase ? lower(fText[i + k]) : fText[i + k]) != what[k])
        return false;
    return true;
  }
  // Past the next '>' from i (the end of a comment-like token), or the end of the text.
  size_t pastGreater(size_t i) const
  {
    const size_t end = fText.find('>', i);
    return end == std::string_view::npos ? fText.size() : end + 1;
  }

  void data()
  {
    const size_t lt = fText.find('<', fPos);
    if (lt != fPos) {
      const std::string_view run = fText.substr(fPos, lt == std::string_view::npos ? lt : lt - fPos);
      fModel.text(std::all_of(run.begin(), run.end(), isBlank));
    }
    if (lt == std::string_view::npos) {
      fPos = fText.size();
      return;
    }
    fPos = lt;
    const char next = at(lt + 1);
    if (next == '!') {
      markupDeclaration();
    } else if (next == '/') {
      const char first = at(lt + 2);
      if (isAlpha(first))
        tag(lt + 2, true);
      else if (first == '>')
        fPos = lt + 3;
      else if (lt + 2 >= fText.size())
        fPos = fText.size();
      else
        fPos = pastGreater(lt + 2);
    } else if (isAlpha(next)) {
      tag(lt + 1, false);
    } else if (next == '?') {
      fPos = pastGreater(lt + 1);
    } else {
      fModel.text(false);
      fPos = lt + 1;
    }
  }

  // "<!": a comment (which "<!-->" and "<!--->" end at once, and "-->" or "--!>" end
  // otherwise), a doctype, a CDATA section in foreign content, or a bogus comment.
  void markupDeclaration()
  {
    const size_t lt = fPos;
    if (startsWith(lt, "<!--")) {
      const size_t body = lt + 4;
      if (at(body) == '>') {
        fPos = body + 1;
      } else if (at(body) == '-' && at(body + 1) == '>') {
        fPos = body + 2;
      } else {
        fPos = fText.size();
        for (size_t dashes = fText.find("--", body); dashes != std::string_view::npos;
             dashes = fText.find("--", dashes + 1)) {
          if (at(dashes + 2) == '>' || (at(dashes + 2) == '!' && at(dashes + 3) == '>')) {
            fPos = dashes + (at(dashes + 2) == '>' ? 3 : 4);
            break;
          }
        }
      }
    } else if (startsWith(lt, "<![CDATA[") && fModel.foreign()) {
      const size_t end = fText.find("]]>", lt + 9);
      fPos = end == std::string_view::npos ? fText.size() : end + 3;
    } else {
      fPos = pastGreater(lt + 2); // a doctype ends at its first '>' too
    }
  }

  // A start or end tag whose name begins at i; a tag cut off by the end of the text is none.
  void tag(size_t i, bool end)
  {
    std::string name;
    while (i < fText.size() && !isBlank(fText[i]) && fText[i] != '/' && fText[i] != '>')
      name += lower(fText[i++]);
    const size_t attrsFrom = i;
    bool selfClosing = false, fontBreaks = false;
    for (;;) {
      while (i < fText.size() && (isBlank(fText[i]) || (fText[i] == '/' && at(i + 1) != '>')))
        ++i;
      if (i >= fText.size()) {
        fPos = fText.size();
        return;
      }
      if (fText[i] == '/') {
        selfClosing = true;
        ++i;
        break;
      }
      if (fText[i] == '>')
        break;
      // An attribute: its name (a first '=' belongs to it), then perhaps a value.
      std::string attr(1, lower(fText[i++]));
      while (i < fText.size() && !isBlank(fText[i]) && fText[i] != '/' && fText[i] != '>' && fText[i] != '=')
        attr += lower(fText[i++]);
      fontBreaks = fontBreaks || attr == "color"sv || attr == "face"sv || attr == "size"sv;
      size_t k = i;
      while (k < fText.size() && isBlank(fText[k]))
        ++k;
      if (at(k) != '=')
        continue;
      i = k + 1;
      while (i < fText.size() && isBlank(fText[i]))
        ++i;
      const char quote = at(i);
      if (quote == '"' || quote == '\'') {
        const size_t close = fText.find(quote, i + 1);
        if (close == std::string_view::npos) {
          fPos = fText.size();
          return;
        }
        i = close + 1;
      } else {
        while (i < fText.size() && !isBlank(fText[i]) && fText[i] != '>')
          ++i;
      }
    }
    fPos = i + 1;
    if (end) {
      fModel.endTag(name);
      fMode = TText::Data;
    } else {
      fMode = fModel.startTag(name, std::string(fText.substr(attrsFrom, i - attrsFrom)), selfClosing, fontBreaks);
      fRawName = name;
    }
  }

  // "</name" followed by a blank, '/' or '>' at i: the end tag of the raw text element.
  bool appropriateEnd(size_t i) const
  {
    if (!startsWith(i, "</") || !startsWith(i + 2, fRawName, true))
      return false;
    const char after = at(i + 2 + fRawName.size());
    return isBlank(after) || after == '/' || after == '>';
  }

  void rawText()
  {
    for (size_t lt = fText.find("</", fPos); lt != std::string_view::npos; lt = fText.find("</", lt + 1))
      if (appropriateEnd(lt)) {
        tag(lt + 2, true);
        return;
      }
    fPos = fText.size();
  }

  // Script data with its escaped ("<!--") and double escaped ("<!--<script>") states, where
  // "</script>" ends the script, ends the double escape, or is text.
  void scriptData()
  {
    enum { Plain, Escaped, EscapedDash, EscapedDashDash, Double, DoubleDash, DoubleDashDash } state = Plain;
    for (size_t i = fPos; i < fText.size(); ++i) {
      const char c = fText[i];
      const bool doubled = state == Double || state == DoubleDash || state == DoubleDashDash;
      if (c == '<') {
        if (!doubled && appropriateEnd(i)) {
          tag(i + 2, true);
          return;
        }
        if (state == Plain) {
          if (startsWith(i, "<!--")) {
            state = EscapedDashDash;
            i += 3;
          }
          continue;
        }
        const bool opens = !doubled && startsWith(i + 1, "script", true);
        const bool closes = doubled && startsWith(i + 1, "/script", true);
        const size_t after = i + 1 + (opens ? 6 : 7);
        if ((opens || closes) && (isBlank(at(after)) || at(after) == '/' || at(after) == '>')) {
          state = opens ? Double : Escaped;
          i = after;
        } else {
          state = doubled ? Double : Escaped;
        }
        continue;
      }
      switch (state) {
      case Plain: break;
      case Escaped:
      case Double: state = c == '-' ? (state == Escaped ? EscapedDash : DoubleDash) : state; break;
      case EscapedDash:
      case DoubleDash:
        if (c == '-')
          state = state == EscapedDash ? EscapedDashDash : DoubleDashDash;
        else
          state = state == EscapedDash ? Escaped : Double;
        break;
      case EscapedDashDash:
      case DoubleDashDash:
        if (c == '>')
          state = Plain;
        else if (c != '-')
          state = state == EscapedDashDash ? Escaped : Double;
        break;
      }
    }
    fPos = fText.size();
  }

  std::string_view fText;
  size_t fPos = 0;
  TText fMode = TText::Data;
  std::string fRawName; // the element whose raw text is being read
  TTreeModel fModel;
};

} // namespace

qint64 htmlNestingScan(const QByteArray& bytes, qint64 limit)
{
  return TTagScanner(bytes, limit).run();
}
