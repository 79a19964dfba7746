// The grammar of language texts: placeholders, line breaks, references to other texts, the
// gender prefix, alternatives chosen by gender or number form, and the plural rules.
#pragma once

#include <QString>
#include <QtGlobal>

// The plural rule of a language (its option "declension"); the numbers are the option's indexes.
enum class TDeclension : quint8 { russian, english, arabic };

// Bound on nested text references (a text naming a text naming a text ...), shared by every
// route a reference can take: a text that refers to itself ends here instead of exhausting the
// stack. Beyond it a reference inserts its key unchanged. 16 is far above any real nesting.
inline constexpr int kMaxTextDepth = 16;
// Bound on the references resolved for one text, all depths together: texts whose references
// multiply (each naming three others, sixteen deep) would otherwise take 3^16 lookups. Real
// texts name a handful. Beyond it a reference also inserts its key unchanged.
inline constexpr int kMaxTextReferences = 256;

// The genders: 0 masculine, 1 feminine, 2 neuter, 3 plural; plus kSecondPerson for a text that
// addresses the user.
inline constexpr qint8 kSecondPerson = 4;

// What the text processor asks of a language object when it resolves references. depth is the
// nesting level of the reference being resolved (1 for a reference in a looked-up text).
class ITextResolver {
public:
  virtual ~ITextResolver() = default;
  // The plain lookup of a key: references resolved, alternatives left in place.
  virtual QString resolveLookup(const QString& key, qint8 gender, int depth) = 0;
  // The text of a key with its alternatives chosen by gender.
  virtual QString resolveGet(const QString& key, qint8 gender, int depth) = 0;
  // The text of a key in the number form of number.
  virtual QString resolveGetNum(const QString& key, qint8 gender, qint32 number, int depth) = 0;
  // The title of the language with that code (empty when it is not listed); an empty code asks
  // for the current language.
  virtual QString languageTitle(const QString& code) const = 0;
  virtual TDeclension declension() const = 0;
};

// Trims the text, turns "{s}"/"{S}" into "%s", "{d}"/"{D}" into "%d" and a backslash before "n"
// into LF CR, then, when a resolver is given, replaces the brace references: "{l}", "{l:<code>}",
// "{key}", "{key:<gender word>}" (which also sets the gender of the later references) and
// "{key:<digits>}". Inserted texts are not scanned again. A call with depth 0 starts the
// reference budget of kMaxTextReferences that nested calls share. Raises EConvertError for a number
// reference whose digits are not 0-9 or overflow 32 bits.
QString processLangText(const QString& aText, qint8 aGender, ITextResolver* aLang, int depth = 0);

// Reads and removes a gender prefix "^m", "^f", "^n", "^p" (after trimming; the letter in either
// case) and returns the resulting gender, the second-person bit of aGender kept. Without a
// prefix aText is not touched and aGender comes back.
qint8 applyGenderPrefix(QString& aText, qint8 aGender);

// The same without touching the caller's text.
qint8 checkgender(const QString& aText, qint8 aGender);

// Replaces each group "[a|b|...]" (every copy of it) by the alternative that the gender, or in
// number mode the number form, selects; see the selection tables in TextProcessor.cpp.
QString chooseAlternatives(const QString& aText, qint32 aGender, bool aNumberMode, TDeclension declension);

// The number form of aNumber under the rule, and a single "%d" of aText filled with the number
// (dropped, with its blank, for 1 and 2 under the Arabic rule). With none or several "%d" the
// text stays. Russian with a gender other than 0 gives -2, -3, -1 for one, few, many.
qint32 pluralForm(QString& aText, qint8 aGender, qint32 aNumber, TDeclension declension);

// The text processed, its gender prefix applied and its alternatives chosen by gender.
QString genderStr(const QString& s, qint8 g, ITextResolver* lang);
// The same in the number form of n.
QString genderNum(const QString& s, qint8 g, qint32 n, ITextResolver* lang);
