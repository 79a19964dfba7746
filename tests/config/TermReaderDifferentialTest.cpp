// The one-pass term reader against a literal transcription of the reference reader (which
// searches for the next quote and braces afresh at every step and copies the rest of the
// text per term), on generated and mutated texts: the same values reach the same
// parameters in the same order, with the same result and change-handler calls.
#include "config/ConfigManager.h"
#include "config/TermText.h"
#include "core/VariantConvert.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace Qt::StringLiterals;

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out)
{
  *out << '\'' << text.toStdString() << '\'';
}

namespace {

// --- The reference reader, transcribed step by step (positions count from 1) ------------

QString refTrim(const QString& s)
{
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && s[b].unicode() <= 0x20)
    ++b;
  while (e > b && s[e - 1].unicode() <= 0x20)
    --e;
  return s.mid(b, e - b);
}

// Position (from 1) of c after position i, 0 when there is none.
qsizetype refPosAfter(const QString& s, QChar c, qsizetype i)
{
  const qsizetype found = s.indexOf(c, i); // index i is position i + 1
  return found < 0 ? 0 : found + 1;
}

QString refStripBrackets(const QString& t)
{
  if (t.size() > 2 && t.startsWith(u'[') && t.endsWith(u']'))
    return t.mid(1, t.size() - 2);
  if (t == u"[]")
    return QString();
  return t;
}

bool refSplitTerm(const QString& text, QString& name, QString& rest)
{
  name.clear();
  rest = refTrim(text);
  if (rest.size() < 4)
    return false;
  if (!rest.startsWith(u'{') || !rest.endsWith(u'}'))
    return false;
  rest = rest.mid(1, rest.size() - 2);
  const qsizetype p = rest.indexOf(u',') + 1;
  if (p == 0 || p == 1)
    return false;
  name = refTrim(rest.left(p - 1));
  rest = p != rest.size() ? refStripBrackets(refTrim(rest.mid(p))) : QString();
  return true;
}

QString refNextTerm(QString& s)
{
  QString result;
  s = refTrim(s);
  if (s.size() <= 4 || !s.startsWith(u'{'))
    return result;
  qsizetype depth = 1;
  bool inQuote = false;
  qsizetype i = 1;
  const qsizetype len = s.size();
  while (i <= len) {
    const qsizetype q = refPosAfter(s, u'"', i);
    const qsizetype o = refPosAfter(s, u'{', i);
    const qsizetype c = refPosAfter(s, u'}', i);
    if (q != 0 && (inQuote || ((o == 0 || o > q) && (c == 0 || c > q)))) {
      i = q;
      inQuote = !inQuote;
    } else if (!inQuote && o != 0 && (c == 0 || o < c)) {
      ++depth;
      i = o;
    } else if (!inQuote && c != 0) {
      --depth;
      i = c;
    } else {
      i = len + 1;
      break;
    }
    if (depth == 0)
      break;
  }
  if (i <= 4 || i > len)
    return result;
  result = s.left(i);
  const QString r = s.mid(i);
  if (r.size() > 1 && r.startsWith(u','))
    s = r.mid(1);
  else if (r.size() < 6)
    s.clear();
  else
    s = r;
  return result;
}

QString refUnquote(const QString& t)
{
  if (t.size() > 2 && t.startsWith(u'"') && t.endsWith(u'"'))
    return t.mid(1, t.size() - 2);
  if (t == u"\"\"")
    return QString();
  return t;
}

// What a reading did: every applied value (section.param=value, only when it changed the
// simulated value, as a change event would show it), the result and the handler calls.
struct TTrace {
  QStringList applied;
  bool result = false;
  int handlerCalls = 0;
};

const QStringList kSections = {u"x"_s, u"y"_s, u"Y"_s};
const QStringList kParams = {u"a"_s, u"b"_s, u"B"_s};

// The reference set reader, with one decided change: a section or parameter the set does not
// hold is skipped (the result becomes false) instead of ending the reading, and the change
// handler runs unless a malformed term ended it. The set holds the sections and parameters of
// kSections and kParams, all cpStr.
TTrace refUnserialize(const QString& setName, QString data, std::map<QString, QString>& values)
{
  const auto held = [](const QString& name, const QStringList& names) {
    return names.contains(refTrim(name).toLower());
  };
  TTrace trace;
  data.replace(u"&#124;"_s, u"|"_s);
  data.replace(u"&#39;"_s, u"'"_s);
  data = refTrim(data);
  if (data.size() < 2 || !data.endsWith(u'.'))
    return trace;
  data.chop(1);
  QString name;
  QString rest;
  if (!refSplitTerm(data, name, rest) || name != setName)
    return trace;
  bool ok = true;
  bool skipped = false;
  while (ok) {
    const QString t = refNextTerm(rest);
    if (t.isEmpty())
      break;
    QString sectionName;
    QString body;
    if (!refSplitTerm(t, sectionName, body) || sectionName.isEmpty()) {
      ok = false;
      break;
    }
    if (!held(sectionName, kSections)) {
      skipped = true;
      continue;
    }
    const QString section = sectionName.toLower();
    while (ok) {
      const QString pt = refNextTerm(body);
      if (pt.isEmpty())
        break;
      QString paramName;
      QString value;
      if (!refSplitTerm(pt, paramName, value) || paramName.isEmpty()) {
        ok = false;
        break;
      }
      if (!held(paramName, kParams)) {
        skipped = true;
        continue;
      }
      const QString key = section % u'.' % paramName.toLower();
      const QString text = refUnquote(value).replace(u"&#34;"_s, u"\""_s);
      if (values[key] != text) {
        values[key] = text;
        trace.applied.append(key % u'=' % text);
      }
    }
  }
  trace.result = ok && !skipped;
  trace.handlerCalls = ok ? 1 : 0;
  return trace;
}

// --- Texts ---------------------------------------------------------------------------

// A well-formed set text with blanks, quotes and braces in values, then mutated.
QString generatedText(std::mt19937& rng)
{
  const auto pick = [&](const auto& list) { return list[qsizetype(rng() % list.size())]; };
  const QStringList values = {u"1"_s,
                              u"\"q\""_s,
                              u"\"{,}\""_s,
                              u"\"&#34;\""_s,
                              u"\"\""_s,
                              u"[7]"_s,
                              u" 2 "_s,
                              u"\"a\"\"b\""_s,
                              u"x y"_s,
                              u"\"|'\""_s};
  const QStringList blanks = {u""_s, u""_s, u""_s, u" "_s, u"\t"_s};
  QString text = pick(blanks) % u"{s,[";
  const int sections = int(rng() % 4);
  for (int i = 0; i < sections; ++i) {
    if (i)
      text += pick(blanks) % u',' % pick(blanks);
    text += u'{' % pick(blanks) % pick(kSections) % u",[";
    const int params = int(rng() % 4);
    for (int j = 0; j < params; ++j) {
      if (j)
        text += pick(blanks) % u',' % pick(blanks);
      text += u'{' % pick(kParams) % pick(blanks) % u',' % pick(blanks) % pick(values) % u'}';
    }
    text += u"]}";
  }
  text += u"]}." % pick(blanks);
  // Mutations: deletions, insertions of syntax characters, duplications of a stretch.
  const QString syntax = u"{}[],\". '|&#;s"_s;
  const int mutations = int(rng() % 4);
  for (int m = 0; m < mutations && !text.isEmpty(); ++m) {
    const qsizetype at = qsizetype(rng() % text.size());
    switch (rng() % 3) {
    case 0: text.remove(at, 1 + qsizetype(rng() % 3)); break;
    case 1: text.insert(at, syntax[qsizetype(rng() % syntax.size())]); break;
    default: text.insert(at, text.mid(at, qsizetype(rng() % 8))); break;
    }
  }
  return text;
}

TTrace ourUnserialize(const QString& data)
{
  TTrace trace;
  TConfigManager set(u"s"_s);
  set.fOnChanged = TConfigNotifyEvent([&](TObject*) { ++trace.handlerCalls; });
  for (const QString& section : kSections) {
    for (const QString& param : kParams) {
      TConfigParam* p = set.get(section)->addGlobalParam(param, TConfigParamType::cpStr, u""_s, false);
      p->OnChanged = TConfigNotifyEvent([&trace](TObject* sender) {
        auto* changed = static_cast<TConfigParam*>(sender);
        trace.applied.append(changed->Owner()->Name() % u'.' % changed->Name() % u'=' % varToStr(changed->realValue()));
      });
    }
  }
  trace.result = set.Unserialize(data, false);
  return trace;
}

void expectSameReading(const QString& text)
{
  std::map<QString, QString> values;
  const TTrace expected = refUnserialize(u"s"_s, text, values);
  const TTrace actual = ourUnserialize(text);
  EXPECT_EQ(actual.applied, expected.applied) << text.toStdString();
  EXPECT_EQ(actual.result, expected.result) << text.toStdString();
  EXPECT_EQ(actual.handlerCalls, expected.handlerCalls) << text.toStdString();
}

} // namespace

TEST(TermReaderDifferential, ScannerStepsMatchTheReference)
{
  std::mt19937 rng(7);
  const QString alphabet = u"{}[],\" ab"_s;
  for (int n = 0; n < 20000; ++n) {
    QString text;
    const int length = int(rng() % 24);
    for (int i = 0; i < length; ++i)
      text += alphabet[qsizetype(rng() % alphabet.size())];
    // nextTerm over the whole text, term by term.
    QString refRest = text;
    QStringView ourRest = text;
    for (int guard = 0; guard < 64; ++guard) {
      const QString refTerm = refNextTerm(refRest);
      const QStringView ourTerm = nextTerm(ourRest);
      ASSERT_EQ(ourTerm.toString(), refTerm) << text.toStdString();
      ASSERT_EQ(ourRest.toString(), refRest) << text.toStdString();
      if (refTerm.isEmpty())
        break;
    }
    QString refName, refBody;
    QStringView ourName, ourBody;
    const bool refSplit = refSplitTerm(text, refName, refBody);
    ASSERT_EQ(splitTerm(text, ourName, ourBody), refSplit) << text.toStdString();
    if (refSplit) {
      ASSERT_EQ(ourName.toString(), refName) << text.toStdString();
      ASSERT_EQ(ourBody.toString(), refBody) << text.toStdString();
    }
  }
}

TEST(TermReaderDifferential, GeneratedAndMutatedSetTexts)
{
  std::mt19937 rng(11);
  for (int n = 0; n < 4000; ++n)
    expectSameReading(generatedText(rng));
}
