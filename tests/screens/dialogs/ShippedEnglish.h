// The shipped English language as the program's language for a test's scope: the current
// language id and the global language object, both put back as they were when it goes.
#pragma once

#include "appcore/CoreGlobals.h"
#include "lang/CustomLang.h"

#include <QTemporaryDir>

#include <memory>

namespace screen_test {

class TShippedEnglish {
public:
  // The language reads its settings from `settings` (the fixture's general settings).
  explicit TShippedEnglish(TConfigManager* settings) : fSavedId(CurrentLangID), fSavedLang(GlobalLang)
  {
    CurrentLangID = QStringLiteral("en");
    fLang = std::make_unique<TCustomLang>(TLangSetup{
        fData.path() + QStringLiteral("/langs"), fData.path() + QStringLiteral("/config"), QStringLiteral("en")});
    fLang->setSettings(settings);
    for (qint32 i = 0; i < fLang->GetCount(); ++i)
      if (fLang->nameFromIndex(i) == u"en")
        Ready = fLang->init(i);
    GlobalLang = fLang.get();
  }
  ~TShippedEnglish()
  {
    GlobalLang = fSavedLang;
    fLang.reset();
    CurrentLangID = fSavedId;
  }
  TShippedEnglish(const TShippedEnglish&) = delete;
  TShippedEnglish& operator=(const TShippedEnglish&) = delete;

  // The language was found and read.
  bool Ready = false;

private:
  QString fSavedId;
  TCustomLang* fSavedLang;
  QTemporaryDir fData;
  std::unique_ptr<TCustomLang> fLang;
};

} // namespace screen_test
