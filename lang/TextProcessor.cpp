// The text processor: placeholders, brace references, the gender prefix, the choice of
// alternatives and the plural rules.
#include "lang/TextProcessor.h"

#include "core/Exception.h"
#include "core/StrUtils.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The gender words of a reference "{key:<word>}", matched in lower case only.
struct TGenderWord {
  QStringView word;
  qint8 gender;
};
constexpr std::array<TGenderWord, 8> kGenderWords = {{
    {u"male", 0},
    {u"m", 0},
    {u"female", 1},
    {u"f", 1},
    {u"neuter", 2},
    {u"n", 2},
    {u"plural", 3},
    {u"p", 3},
}};

// The references the text being processed on this thread may still resolve.
thread_local int tReferenceBudget = 0;

// The number of a reference "{key:<digits>}": only 0-9, within 32 bits.
qint32 referenceNumber(const QString& digits)
{
  bool ok = true;
  for (QChar ch : digits)
    ok = ok && ch >= u'0' && ch <= u'9';
  const qint32 number = ok ? digits.toInt(&ok) : 0;
  if (!ok)
    throw EConvertError(u"'%1' is not a valid integer value"_s.arg(digits));
  return number;
}

// The text of one brace reference (the text between the braces); gender may change for the
// references after it.
QString resolveReference(const QString& inner, qint8& gender, ITextResolver& lang, int depth)
{
  if (inner.compare(u"l"_s, Qt::CaseInsensitive) == 0)
    return lang.languageTitle(QString());
  const qsizetype colon = inner.indexOf(u':');
  const QString key = colon < 0 ? inner : inner.left(colon);
  const QString arg = colon < 0 ? QString() : inner.mid(colon + 1);
  if (colon >= 0 && key.compare(u"l"_s, Qt::CaseInsensitive) == 0)
    return lang.languageTitle(arg);
  if (depth > kMaxTextDepth || tReferenceBudget <= 0)
    return key;
  --tReferenceBudget;
  if (colon < 0)
    return lang.resolveLookup(key, gender, depth);
  for (const TGenderWord& word : kGenderWords) {
    if (arg == word.word) {
      gender = word.gender;
      return lang.resolveGet(key, gender, depth);
    }
  }
  if (isNumberStr(arg))
    return lang.resolveGetNum(key, gender, referenceNumber(arg), depth);
  return lang.resolveLookup(key, gender, depth);
}

// The alternative of a group in gender mode.
// | b  | not second person             | second person                  |
// | 1  | g 0..2: a0                    | none                           |
// | 2  | g 3: a1, else a0              | a1                             |
// | 3  | g 0..2: a(g); g 3: a2         | as not second person           |
// | 4  | g 0..3: a(g)                  | a3                             |
// | 5  | g 0..3: a(g)                  | a4                             |
// | 6  | g 0..2: a(g); g 3: a2         | g 0..2: a(g+3); g 3: a5        |
// | 7  | g 0..3: a(g)                  | g 0..2: a(g+4)                 |
// | 8  | g 0..7: a(g)                  | g 0..3: a(g+4)                 |
// | 0, 9+ | g < b: a(g)                | as not second person           |
// (every other case: the empty text)
qsizetype genderChoice(qsizetype b, qint64 g, bool second)
{
  const auto in = [g](qint64 lo, qint64 hi) { return g >= lo && g <= hi; };
  switch (b) {
  case 1: return !second && in(0, 2) ? 0 : -1;
  case 2: return second || g == 3 ? 1 : 0;
  case 3: return in(0, 2) ? g : g == 3 ? 2 : -1;
  case 4: return second ? 3 : in(0, 3) ? g : -1;
  case 5: return second ? 4 : in(0, 3) ? g : -1;
  case 6:
    if (second)
      return in(0, 2) ? g + 3 : g == 3 ? 5 : -1;
    return in(0, 2) ? g : g == 3 ? 2 : -1;
  case 7: return second ? (in(0, 2) ? g + 4 : -1) : (in(0, 3) ? g : -1);
  case 8: return second ? (in(0, 3) ? g + 4 : -1) : (in(0, 7) ? g : -1);
  default: return in(0, b - 1) ? g : -1;
  }
}

// The alternative of a group in number mode (g: the normalised number form).
// | b   | choice                                                                  |
// | 1   | g 0: none; else a0                                                      |
// | 2   | english: g 0: a0, else a1. Others: g 1: a0; g 2: a1; else none         |
// | any | g < b: a(g)                                                             |
qsizetype numberChoice(qsizetype b, qint64 g, TDeclension declension)
{
  switch (b) {
  case 1: return g == 0 ? -1 : 0;
  case 2:
    if (declension == TDeclension::english)
      return g == 0 ? 0 : 1;
    return g == 1 ? 0 : g == 2 ? 1 : -1;
  default: return g >= 0 && g < b ? g : -1;
  }
}

QString replacePlaceholders(const QString& text)
{
  // Every replacement is no longer than what it replaces ("{s}" gives "%s"; a backslash and
  // "n" give LF CR), so the text's own size holds the result.
  const qsizetype n = text.size();
  const QChar* in = text.constData();
  QString out(n, Qt::Uninitialized);
  QChar* to = out.data();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = in[i];
    if (ch == u'{' && i + 2 < n && in[i + 2] == u'}') {
      const QChar c = in[i + 1];
      if (c == u's' || c == u'S' || c == u'd' || c == u'D') {
        *to++ = u'%';
        *to++ = c == u's' || c == u'S' ? u's' : u'd';
        i += 2;
        continue;
      }
    } else if (ch == u'\\' && i + 1 < n && in[i + 1] == u'n') {
      *to++ = u'\n';
      *to++ = u'\r';
      ++i;
      continue;
    }
    *to++ = ch;
  }
  out.truncate(to - out.constData());
  return out;
}

// The text with every copy of `group` replaced by `chosen`, left to right without overlaps, as
// QString::replace does it; `first` is where the first copy starts (no copy starts before it).
// Both views point into `text`, which stays untouched while the result is built beside it.
QString replaceGroup(const QString& text, qsizetype first, QStringView group, QStringView chosen)
{
  const QStringView all(text);
  QString out;
  out.reserve(text.size() - group.size() + chosen.size());
  qsizetype from = 0;
  for (qsizetype at = first; at >= 0;) {
    out.append(all.sliced(from, at - from));
    out.append(chosen);
    from = at + group.size();
    // The next copy starts at a "[" at or after `from`.
    at = all.indexOf(u'[', from);
    while (at >= 0 && !all.sliced(at).startsWith(group))
      at = all.indexOf(u'[', at + 1);
  }
  out.append(all.sliced(from));
  return out;
}

} // namespace

QString processLangText(const QString& aText, qint8 aGender, ITextResolver* aLang, int depth)
{
  // 1. Placeholders and line breaks in one pass: the patterns share no characters and no
  // replacement forms one, so this equals replacing "{s}", "{S}", "{d}", "{D}" and "\n" in turn.
  QString text = trimText(aText);
  if (text.contains(u'{') || text.contains(u'\\'))
    text = replacePlaceholders(text);
  if (!aLang)
    return text;
  // 2. Brace references, left to right; inserted texts are not scanned again. The outermost
  // call gives the budget that nested ones share, and restores the one before it.
  struct TBudget {
    int saved = tReferenceBudget;
    bool own;
    explicit TBudget(bool outermost) : own(outermost)
    {
      if (own)
        tReferenceBudget = kMaxTextReferences;
    }
    ~TBudget()
    {
      if (own)
        tReferenceBudget = saved;
    }
  } budget(depth == 0);
  qint8 gender = aGender;
  qsizetype pos = 0;
  while (true) {
    const qsizetype o = text.indexOf(u'{', pos);
    if (o < 0)
      break;
    const qsizetype c = text.indexOf(u'}', o);
    if (c < 0 || c == o + 1) {
      pos = o + 1;
      continue;
    }
    const QString r = resolveReference(text.mid(o + 1, c - o - 1), gender, *aLang, depth + 1);
    text.replace(o, c - o + 1, r);
    pos = o + r.size();
  }
  return text;
}

qint8 applyGenderPrefix(QString& aText, qint8 aGender)
{
  const bool second = (aGender & kSecondPerson) != 0;
  const QString t = trimText(aText);
  if (t.size() < 2 || t[0] != u'^')
    return aGender;
  static constexpr QStringView kLetters = u"mfnp";
  const qsizetype g = kLetters.indexOf(t[1].toLower());
  if (g < 0)
    return aGender;
  aText = t.mid(2);
  return qint8(g + (second ? kSecondPerson : 0));
}

qint8 checkgender(const QString& aText, qint8 aGender)
{
  QString copy = aText;
  return applyGenderPrefix(copy, aGender);
}

QString chooseAlternatives(const QString& aText, qint32 aGender, bool aNumberMode, TDeclension declension)
{
  QString text = aText;
  while (true) {
    // 1. The first group; each pass shortens the text, so the loop ends.
    const qsizetype o = text.indexOf(u'[');
    const qsizetype c = o < 0 ? -1 : text.indexOf(u']', o + 1);
    if (c < 0)
      return text;
    const QStringView group = QStringView(text).mid(o, c - o + 1);
    // The alternatives, split at "|" (empty ones count); "[]" has none.
    const QStringView inner = group.mid(1, group.size() - 2);
    const qsizetype b = c == o + 1 ? 0 : inner.count(u'|') + 1;
    // 2. Normalise the gender or number form.
    qint64 g = aGender;
    bool negative = false;
    bool second = false;
    if (g < 0) {
      g = -1 - g;
      negative = true;
    }
    if (g & kSecondPerson) {
      g -= kSecondPerson;
      second = true;
    }
    if (negative && b != 2)
      g = g == 0 ? 2 : g == 1 ? 0 : g == 2 ? 1 : g;
    // 3. Choose and replace every copy of the group.
    const qsizetype pick = aNumberMode ? numberChoice(b, g, declension) : genderChoice(b, g, second);
    QStringView chosen = inner.first(0);
    if (pick >= 0) {
      qsizetype from = 0;
      for (qsizetype k = 0; k < pick; ++k)
        from = inner.indexOf(u'|', from) + 1;
      const qsizetype to = inner.indexOf(u'|', from);
      chosen = inner.mid(from, to < 0 ? -1 : to - from);
    }
    text = replaceGroup(text, o, group, chosen);
  }
}

qint32 pluralForm(QString& aText, qint8 aGender, qint32 aNumber, TDeclension declension)
{
  const qint64 a = qAbs(qint64(aNumber));
  qint32 form;
  switch (declension) {
  case TDeclension::english: form = a == 1 ? 0 : 1; break;
  case TDeclension::arabic: form = a <= 1 || a > 10 ? 0 : a == 2 ? 1 : 2; break;
  default: {
    const qint64 d1 = a % 10;
    const qint64 d2 = a % 100;
    const int kind = d1 == 1 && d2 != 11                          ? 0  // one
                     : d1 >= 2 && d1 <= 4 && (d2 < 12 || d2 > 14) ? 1  // few
                                                                  : 2; // many
    static constexpr qint32 kOtherGender[3] = {-2, -3, -1};
    form = aGender == 0 ? kind : kOtherGender[kind];
  }
  }
  // Fill a single "%d"; none or several stay for the caller's formatting.
  const qsizetype at = aText.indexOf(u"%d"_s);
  if (at >= 0 && aText.indexOf(u"%d"_s, at + 2) < 0) {
    if (declension == TDeclension::arabic && (a == 1 || a == 2))
      aText.remove(at, QStringView(aText).mid(at).startsWith(u"%d ") ? 3 : 2);
    else
      aText.replace(at, 2, QString::number(aNumber));
  }
  return form;
}

QString genderStr(const QString& s, qint8 g, ITextResolver* lang)
{
  QString text = processLangText(s, g, lang);
  const qint8 g2 = applyGenderPrefix(text, g);
  return chooseAlternatives(text, g2, false, lang ? lang->declension() : TDeclension::russian);
}

QString genderNum(const QString& s, qint8 g, qint32 n, ITextResolver* lang)
{
  const TDeclension declension = lang ? lang->declension() : TDeclension::russian;
  QString text = processLangText(s, g, lang);
  const qint8 g2 = applyGenderPrefix(text, g);
  const qint32 form = pluralForm(text, g2, n, declension);
  return chooseAlternatives(text, form, true, declension);
}
