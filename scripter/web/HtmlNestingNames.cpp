// The tag names the nesting scan's tree model sorts elements by, and the tokenizer state
// each start tag leaves the text in.
#include "scripter/web/HtmlTreeModel_p.h"

using namespace std::string_view_literals;

namespace htmlnesting {

// ORDER VOID ELEMENTS (beside the serialiser's list): elements never pushed.
const TNames kVoid = {"area",
                      "base",
                      "basefont",
                      "bgsound",
                      "br",
                      "col",
                      "embed",
                      "frame",
                      "hr",
                      "image",
                      "img",
                      "input",
                      "keygen",
                      "link",
                      "meta",
                      "param",
                      "source",
                      "track",
                      "wbr"};
// The special category of HTML elements: an end tag of another name never closes past them.
const TNames kSpecial = {"address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
                         "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
                         "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
                         "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
                         "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
                         "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
                         "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
                         "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
                         "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
                         "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
                         "wbr",        "xmp"};
// MathML and SVG elements that are special, and where markup inside them is HTML again.
const TNames kMathSpecial = {"mi", "mo", "mn", "ms", "mtext", "annotation-xml"};
const TNames kMathText = {"mi", "mo", "mn", "ms", "mtext"};
const TNames kSvgSpecial = {"foreignobject", "desc", "title"};
// Start tags the parser reads in a template's content before the content's kind is fixed.
const TNames kTemplateHead = {
    "base", "basefont", "bgsound", "link", "meta", "noframes", "script", "style", "template", "title"};
// Table parts that end an option list inside a table.
const TNames kSelectInTableEnds = {"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"};
// The elements that bound the default scope.
const TNames kScopeBoundary = {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"};
// Start tags that close an open p first.
const TNames kClosesP = {"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
                         "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
                         "main",    "menu",    "nav",      "ol",         "p",      "section", "summary", "ul",
                         "h1",      "h2",      "h3",       "h4",         "h5",     "h6",      "pre",     "listing",
                         "form",    "hr",      "xmp",      "plaintext",  "li",     "dd",      "dt"};
// End tags that close their element when it is in scope.
const TNames kClosedInScope = {"address", "article", "aside",   "blockquote", "button",   "center",     "details",
                               "dialog",  "dir",     "div",     "dl",         "fieldset", "figcaption", "figure",
                               "footer",  "header",  "hgroup",  "listing",    "main",     "menu",       "nav",
                               "ol",      "pre",     "section", "summary",    "ul",       "form",       "dd",
                               "dt",      "applet",  "marquee", "object"};
const TNames kFormatting = {
    "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"};
// Elements that put a marker on the list of formatting elements.
const TNames kMarkers = {"applet", "marquee", "object", "td", "th", "caption", "template"};
const TNames kImpliedEnd = {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};
const TNames kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};
// Start tags that end foreign content (font only with a color, face or size attribute).
const TNames kBreakOut = {"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
                          "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
                          "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
                          "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
                          "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"};
// Start tags after which a frameset no longer replaces the body.
const TNames kFramesetNotOk = {"pre",    "listing", "li",   "dd",       "dt",    "button", "applet", "marquee",
                               "object", "table",   "area", "br",       "embed", "img",    "image",  "keygen",
                               "wbr",    "input",   "hr",   "textarea", "xmp",   "iframe", "select"};
const TNames kTableParts = {"caption", "colgroup", "col", "tbody", "tfoot", "thead", "tr", "td", "th"};

TText textAfter(std::string_view name)
{
  if (name == "title"sv || name == "textarea"sv)
    return TText::RcData;
  if (name == "style"sv || name == "xmp"sv || name == "iframe"sv || name == "noembed"sv || name == "noframes"sv)
    return TText::RawText;
  if (name == "script"sv)
    return TText::ScriptData;
  if (name == "plaintext"sv)
    return TText::PlainText;
  return TText::Data;
}

} // namespace htmlnesting
