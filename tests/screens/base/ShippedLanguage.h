// The program's shipped languages in screen tests: one made the global language for a scope,
// and the language under test of the embedded screens, which also records every lookup that
// fell back to its key, with the rows ("en", "ru") that run a suite in each shipped language.
#pragma once

#include "appcore/CoreGlobals.h"
#include "lang/CustomLang.h"
#include "lang/LangMissRecorder.h"
#include "tests/TestRowName.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace screen_test {

using namespace Qt::StringLiterals;

// The program's shipped languages as the global language for the scope, English current.
class TShippedLanguage {
public:
  TShippedLanguage()
      : fLang(TLangSetup{fData.path() + u"/langs"_s, fData.path() + u"/config"_s, u"en"_s}), fSaved(GlobalLang)
  {
    fLang.setSettings(Conf);
    Use(u"en"_s);
    GlobalLang = &fLang;
  }
  ~TShippedLanguage() { GlobalLang = fSaved; }
  TShippedLanguage(const TShippedLanguage&) = delete;
  TShippedLanguage& operator=(const TShippedLanguage&) = delete;

  // The shipped language of that code made current; false when there is none.
  bool Use(const QString& code)
  {
    const qint32 index = IndexOf(code);
    return index >= 0 && fLang.init(index);
  }
  // The index of the shipped language of that code, as the general settings store it; -1 when
  // there is none.
  qint32 IndexOf(const QString& code) const
  {
    for (qint32 i = 0; i < fLang.GetCount(); ++i)
      if (fLang.nameFromIndex(i) == code)
        return i;
    return -1;
  }
  // The text of a key in the current language, as the program looks it up.
  QString Text(const QString& key) { return fLang.get(key, 0, false); }
  // The same in a grammatical gender (the form of the text's "[...|...]" groups that gender
  // selects).
  QString Text(const QString& key, qint8 gender) { return fLang.get(key, gender, false); }
  // The key's raw text in the current language, before gender forms and references are applied
  // (its gender prefix "^f" still there).
  QString Source(const QString& key) { return fLang.getsrc(key); }

private:
  QTemporaryDir fData;
  TCustomLang fLang;
  TCustomLang* fSaved;
};

// The shipped language of a code as the global and the current language (CurrentLangID, which
// picks the web runtime page and the users' language) for the scope, and the keys of every
// lookup made meanwhile that found no text and showed the key itself.
class TScreenLanguage {
public:
  explicit TScreenLanguage(const QString& code) : fSavedId(CurrentLangID)
  {
    fFound = fLanguage.Use(code);
    CurrentLangID = code;
  }
  ~TScreenLanguage() { CurrentLangID = fSavedId; }
  TScreenLanguage(const TScreenLanguage&) = delete;
  TScreenLanguage& operator=(const TScreenLanguage&) = delete;

  // Whether the program ships the language asked for.
  bool Found() const { return fFound; }
  // The keys shown untranslated, in the order of their first miss.
  QStringList Misses() const { return fMisses.keys(); }

private:
  TShippedLanguage fLanguage;
  QString fSavedId;
  bool fFound = false;
  TLangMissRecorder fMisses;
};

// A shipped language a suite runs in, named by its code.
struct TLanguageRow {
  const char* name;
  const char16_t* code;
};
inline void PrintTo(const TLanguageRow& row, std::ostream* out)
{
  *out << row.name;
}

// Every language the program ships a full text set for.
inline const TLanguageRow kShippedLanguages[] = {{"en", u"en"}, {"ru", u"ru"}};

// A suite of (case, language) rows on a fixture whose virtual languageCode() names the
// language its screens run in: here the row's.
template <class Fixture, class Case>
class TInLanguage : public Fixture, public testing::WithParamInterface<std::tuple<Case, TLanguageRow>> {
protected:
  QString languageCode() const override { return QString::fromUtf16(std::get<1>(this->GetParam()).code); }
  const Case& row() const { return std::get<0>(this->GetParam()); }
};

// The name generator of suites whose rows are (case, language) pairs, each case carrying its
// name in its member "name": "<case>_<language>".
struct TCaseInLanguageName {
  template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const
  {
    return test_rows::rowName(std::string(std::get<0>(info.param).name)) + '_' + std::get<1>(info.param).name;
  }
};

} // namespace screen_test
