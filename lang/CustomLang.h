// TCustomLang, the language object: the list of languages, the loaded texts, options and
// transliteration tables, development overrides, and the text lookup (CustomLangLookup.cpp).
// One global object loads; each screen's TLang forwards to it with the screen.
//
// Language content is found under ":/content/lang/" by the names "LANGS", "LANG_<CODE>",
// "LANG_<CODE>_INI" and "LANG_<CODE>_LAT"; development files "<code>.lng", "<code>.ovl" and
// "<code>.lat" lie in the language folder.
#pragma once

#include "lang/NameValueList.h"
#include "lang/TextProcessor.h"
#include "lang/Translit.h"

#include "core/Object.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TConfigManager;
class ILangScreen;

// Where the language object finds its files and settings.
struct TLangSetup {
  QString langFolder;     // development files (Dirs.Lng)
  QString settingsFolder; // settings files; the user's "<code>.ini" options
  QString defaultCode;    // the default language (systemLanguageCode())
};

class TCustomLang : public TObject, public ITextResolver {
public:
  explicit TCustomLang(const TLangSetup& setup);
  TCustomLang(const TCustomLang&) = delete;
  TCustomLang& operator=(const TCustomLang&) = delete;
  ~TCustomLang() override;

  // The general settings whose init.translit_symbols and development.lang_overload the loads
  // read (nullptr: both off). They are declared after this object exists.
  void setSettings(const TConfigManager* settings) noexcept { fSettings = settings; }

  // --- The language list ("code=title" lines) ---
  virtual QString nameFromIndex(qint32 aIndex) const;
  virtual QString titleFromIndex(qint32 aIndex) const;
  virtual qint32 GetCount() const;
  const QStringList& Items() const;
  QString ID() const;
  // "russian" for ru, by, ua; "turkish" for tr; "arabic" for fa; else "english".
  QString fullID() const;

  // --- Loading (the global object only) ---
  // Loads the language on line aIndex. False (nothing changes) at or beyond the end or on a
  // TLang; raises ERangeError for a negative index and the read error of a file or resource.
  virtual bool init(qint32 aIndex);
  bool reinit();
  bool isRTL() const;
  TConfigManager* conf() const;
  // The development overlay; nullptr unless loaded with development.lang_overload on.
  TNameValueList* overload() const;
  // Compares an edited text list with the loaded texts; writes "<code>.lng" when one value
  // differs (false), removes it when all agree (true).
  virtual bool compareglobalconsts(const QStringList& aList);

  // --- Lookup (CustomLangLookup.cpp) ---
  // The text of a key: overlay, screen constants, loaded text, "_app_" text, room title, key;
  // "#" composes keys. depth counts nested references (kMaxTextDepth).
  QString lookup(const QString& aKey, qint8 aGender, ILangScreen* aScreen, int depth = 0);
  virtual QString get(const QString& aKey, qint8 aGender, bool aNumberMode, int depth = 0);
  virtual QString getNum(const QString& aKey, qint8 aGender, qint32 aNumber, int depth = 0);
  virtual QString getsrc(const QString& aKey);
  virtual void addconst(const QString& aName, const QString& aValue, ILangScreen* aScreen);
  virtual bool exists(const QString& aKey, ILangScreen* aScreen);
  QString secondsago(quint32 aSeconds);
  QString translit(const QString& aText) const;
  bool translitexists() const;

  // --- ITextResolver ---
  QString resolveLookup(const QString& key, qint8 gender, int depth) override;
  QString resolveGet(const QString& key, qint8 gender, int depth) override;
  QString resolveGetNum(const QString& key, qint8 gender, qint32 number, int depth) override;
  QString languageTitle(const QString& code) const override;
  TDeclension declension() const override;

protected:
  // A TLang: no lists of its own, everything asked of aGlobal.
  explicit TCustomLang(TCustomLang* aGlobal);
  TCustomLang* globalLang() noexcept { return fGlobalLang ? fGlobalLang : this; }
  const TCustomLang* globalLang() const noexcept { return fGlobalLang ? fGlobalLang : this; }
  // The screen of a TLang; nullptr for the global object.
  virtual ILangScreen* langScreen() const { return nullptr; }

private:
  bool settingOn(QStringView section, QStringView name) const;
  void buildLanguageList();
  void loadOptions(const QString& code);
  void loadTranslitTable(const QString& code);
  void saveOverlay();
  QString lookupOne(const QString& key, qint8 gender, ILangScreen* screen, int depth);
  // The plural rule chooseAlternatives needs: declension() in number mode, any rule otherwise.
  TDeclension numberRule(bool numberMode) const;

  TCustomLang* fGlobalLang = nullptr;
  TLangSetup fSetup;
  const TConfigManager* fSettings = nullptr;
  QStringList fItems;
  std::optional<TNameValueList> fStrings;
  QString fID;
  std::unique_ptr<TConfigManager> fConf;
  std::optional<TNameValueList> fOverlay;
  std::vector<TTranslitTable> fTranslit;
  TTranslitChain fTranslitChain; // fTranslit in one pass, rebuilt whenever the list changes
};

// A language resource's bytes; std::nullopt when the program has none of that name. Raises
// EFileReadError for one the program cannot read (larger than the language files' cap).
std::optional<QByteArray> langResource(const QString& name);
