// TLangTextList, a script's string list over a list of the language object: the list of
// languages ("code=title" lines, read-only) or the development overlay ("name=value" lines
// that scripts may set and remove). It reads the language object on every access, so it
// always shows the list as it is now and shows nothing once the language object is gone.
#pragma once

#include "scripter/ScriptStrings.h"

class TCustomLang;
class THtScriptParser;
class TNameValueList;

class TLangTextList : public TStrings {
public:
  enum class TKind : quint8 { languages, overlay };

  TLangTextList(TCustomLang* aLang, TKind aKind);

  // The engine's view of that list of aLang: made on first use, owned by the engine and
  // shared by later uses on it, so that reading a list in a loop does not pile up objects.
  static TLangTextList* viewFor(THtScriptParser* aEngine, TCustomLang* aLang, TKind aKind);

  qint32 Count() const override;
  QString Get(qint32 index) const override;
  // Overlay: sets "name=value" (an empty value removes the name); the position is the
  // overlay's own. The list of languages raises its read-only error.
  void Insert(qint32 index, const QString& s) override;
  // Overlay: removes every line of that line's name.
  void Delete(qint32 index) override;
  void Clear() override;

  static const TClassInfo& ScriptClassInfo();

private:
  TCustomLang* lang() const;
  TNameValueList* overlay() const;
  // The overlay that a change goes to; raises for the list of languages.
  TNameValueList& writableOverlay() const;

  TCustomLang* fLang;
  quint64 fLangSerial;
  TKind fKind;
};
