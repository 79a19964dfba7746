// TCustomLang: the language list, loading a language with its options, transliteration tables
// and development overlay, and the comparison of edited texts.
#include "lang/CustomLang.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/VariantConvert.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The largest language, overlay or table file read, shipped or development: far above any real
// one (the English texts are some 40 KB), and it keeps a damaged file from being read whole.
constexpr qint64 kMaxLangFileSize = qint64(8) * 1024 * 1024;

QString langResourcePath(const QString& name)
{
  return u":/content/lang/"_s + name;
}

// A development file's text; std::nullopt when it does not exist. Raises EFileReadError when
// it exists but cannot be read (larger than kMaxLangFileSize, not a regular file, refused).
std::optional<QString> readLangFile(const QString& path)
{
  try {
    return QString::fromUtf8(readCappedFile(path, kMaxLangFileSize));
  } catch (const EFileReadError& e) {
    if (e.failure() == TFileReadFailure::Missing)
      return std::nullopt;
    throw;
  }
}

bool writeLangFile(const QString& path, const QString& text)
{
  if (!makePrivateDirs(QFileInfo(path).path()))
    return false;
  try {
    writeFileAtomically(path, text.toUtf8(), TFileAccess::Shared);
    return true;
  } catch (const EFileWriteError&) {
    return false;
  }
}

// Removes the language folder when it holds no files (sub-folders do not count).
void dropEmptyFolder(const QString& folder)
{
  if (dirExists(folder) && getFiles(folder, false).isEmpty())
    deleteDirectory(folder);
}

const QStringList kDirections = {u"ltr"_s, u"rtl"_s};
const QStringList kDeclensions = {u"russian"_s, u"english"_s, u"arabic"_s};

} // namespace

std::optional<QByteArray> langResource(const QString& name)
{
  try {
    return readCappedResource(langResourcePath(name), kMaxLangFileSize);
  } catch (const EFileReadError& e) {
    if (e.failure() == TFileReadFailure::Missing)
      return std::nullopt;
    throw;
  }
}

TCustomLang::TCustomLang(const TLangSetup& setup) : fSetup(setup), fID(setup.defaultCode)
{
  buildLanguageList();
  // The default language is always offered first.
  for (qsizetype i = 1; i < fItems.size(); ++i) {
    if (nameFromIndex(qint32(i)).compare(fID, Qt::CaseInsensitive) == 0) {
      fItems.move(i, 0);
      break;
    }
  }
}

TCustomLang::TCustomLang(TCustomLang* aGlobal) : fGlobalLang(aGlobal) {}

TCustomLang::~TCustomLang()
{
  if (!fGlobalLang)
    saveOverlay();
}

bool TCustomLang::settingOn(QStringView section, QStringView name) const
{
  const TConfigManager* settings = globalLang()->fSettings;
  const TConfigSection* s = settings ? settings->findSection(section) : nullptr;
  const TConfigParam* p = s ? s->find(name) : nullptr;
  return p && varToBoolean(p->GetValue());
}

// --- The list -------------------------------------------------------------------------------

void TCustomLang::buildLanguageList()
{
  fItems.clear();
  // 1. Development files "<code>.lng", titled by their first "[...]" line or their file name.
  for (const QString& file : getFiles(fSetup.langFolder, false)) {
    if (!file.endsWith(u".lng"_s) || file.size() <= 4)
      continue;
    QString title = file;
    try {
      const std::optional<QString> text = readLangFile(fSetup.langFolder + u'/' + file);
      for (QStringView line : QStringView(text.value_or(QString())).tokenize(u'\n')) {
        const qsizetype open = line.indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : line.indexOf(u']', open + 1);
        if (close > open) {
          title = line.mid(open + 1, close - open - 1).toString();
          break;
        }
      }
    } catch (const Exception&) {
      // An unreadable file keeps its file name as title.
    }
    fItems.append(file.chopped(4) + u'=' + title);
  }
  // 2. The shipped list: a code already listed takes the shipped line in its place.
  const TNameValueList shipped = TNameValueList::fromText(QString::fromUtf8(langResource(u"LANGS"_s).value_or("")));
  for (qsizetype i = 0; i < shipped.size(); ++i) {
    if (shipped.nameAt(i).trimmed().isEmpty())
      continue;
    const QString line = shipped.nameAt(i) + u'=' + shipped.valueAt(i);
    const auto existing = std::find_if(fItems.begin(), fItems.end(), [&](const QString& item) {
      return item.section(u'=', 0, 0).compare(shipped.nameAt(i), Qt::CaseInsensitive) == 0;
    });
    if (existing == fItems.end())
      fItems.append(line);
    else
      *existing = line;
  }
}

QString TCustomLang::nameFromIndex(qint32 aIndex) const
{
  const QStringList& items = Items();
  return aIndex >= 0 && aIndex < items.size() ? items[aIndex].section(u'=', 0, 0) : QString();
}

QString TCustomLang::titleFromIndex(qint32 aIndex) const
{
  const QStringList& items = Items();
  return aIndex >= 0 && aIndex < items.size() ? items[aIndex].section(u'=', 1) : QString();
}

qint32 TCustomLang::GetCount() const
{
  return qint32(Items().size());
}

const QStringList& TCustomLang::Items() const
{
  return globalLang()->fItems;
}

QString TCustomLang::ID() const
{
  return globalLang()->fID;
}

QString TCustomLang::fullID() const
{
  const QString id = ID();
  if (id == u"ru" || id == u"by" || id == u"ua")
    return u"russian"_s;
  if (id == u"tr")
    return u"turkish"_s;
  return id == u"fa" ? u"arabic"_s : u"english"_s;
}

QString TCustomLang::languageTitle(const QString& code) const
{
  const QString wanted = code.isEmpty() ? ID() : code;
  for (qint32 i = 0; i < GetCount(); ++i) {
    if (nameFromIndex(i) == wanted)
      return titleFromIndex(i);
  }
  return QString();
}

// --- Loading --------------------------------------------------------------------------------

bool TCustomLang::init(qint32 aIndex)
{
  if (fGlobalLang)
    return false;
  if (aIndex < 0)
    throw ERangeError(u"List index out of bounds (%1)"_s.arg(aIndex));
  if (aIndex >= fItems.size())
    return false;
  // 1. The code; 2. the transliteration tables.
  const QString code = nameFromIndex(aIndex);
  fTranslit.clear();
  try {
    if (settingOn(u"init", u"translit_symbols")) {
      loadTranslitTable(code);
      for (const QString& other : {u"be"_s, u"uk"_s, u"sr"_s, u"ru"_s}) {
        if (other != code)
          loadTranslitTable(other);
      }
    }
  } catch (...) {
    // A table that cannot be read ends the load; the tables read before it still apply.
    fTranslitChain = TTranslitChain(fTranslit);
    throw;
  }
  fTranslitChain = TTranslitChain(fTranslit);
  // 3. Options; 4. the overlay of the previous language goes back to its file.
  loadOptions(code);
  fStrings.emplace();
  saveOverlay();
  // 5. The texts: a development file while overriding, else the shipped resource.
  const bool overload = settingOn(u"development", u"lang_overload");
  const QString devFile = fSetup.langFolder + u'/' + code + u".lng"_s;
  std::optional<QString> text;
  try {
    if (overload)
      text = readLangFile(devFile);
    if (!text) {
      const std::optional<QByteArray> resource = langResource(u"LANG_"_s + code.toUpper());
      if (!resource)
        throw EReadError(u"Resource LANG_%1 not found"_s.arg(code.toUpper()));
      text = QString::fromUtf8(*resource);
    }
  } catch (const EReadError& e) {
    // A file that exists but cannot be read still switches to the new code with empty texts.
    if (overload && fileExists(devFile))
      fID = code;
    throw;
  }
  // 6. Normalised texts; 7. the code in force.
  fStrings = TNameValueList::normalizedFromText(*text);
  fID = code;
  // 8. The overlay of the new language.
  if (overload) {
    fOverlay.emplace();
    try {
      if (const std::optional<QString> overlay = readLangFile(fSetup.langFolder + u'/' + fID + u".ovl"_s))
        fOverlay = TNameValueList::fromText(*overlay);
    } catch (const Exception&) {
      // An unreadable overlay starts empty.
    }
  }
  return true;
}

bool TCustomLang::reinit()
{
  TCustomLang* global = globalLang();
  for (qint32 i = 0; i < global->GetCount(); ++i) {
    if (global->nameFromIndex(i) == global->fID)
      return global->init(i);
  }
  return false;
}

void TCustomLang::loadOptions(const QString& code)
{
  fConf = std::make_unique<TConfigManager>(code);
  TConfigSection* main = fConf->get(u"main");
  TConfigParam* direction = main->addLocalParam(u"direction"_s, TConfigParamType::cpEnum, qint32(0), true);
  for (const QString& name : kDirections)
    direction->addEnum(name);
  TConfigParam* declension = main->addLocalParam(u"declension"_s, TConfigParamType::cpEnum, qint32(0), true);
  for (const QString& name : kDeclensions)
    declension->addEnum(name);
  const QByteArray shipped = langResource(u"LANG_"_s + code.toUpper() + u"_INI"_s).value_or(QByteArray());
  if (!shipped.trimmed().isEmpty()) {
    TSettingsFile::LoadFromText(*fConf, shipped, false);
    for (qsizetype i = 0; i < main->Count(); ++i)
      main->paramAt(i)->setToDefaultValue();
  }
  // The user's own "<code>.ini" may override the shipped options.
  TSettingsFile::Load(*fConf, false, fSetup.settingsFolder);
}

bool TCustomLang::isRTL() const
{
  const TConfigManager* options = globalLang()->fConf.get();
  const TConfigSection* main = options ? options->findSection(u"main") : nullptr;
  const TConfigParam* direction = main ? main->find(u"direction") : nullptr;
  return direction && varToInteger(direction->GetValue()) == 1;
}

TDeclension TCustomLang::declension() const
{
  const TConfigManager* options = globalLang()->fConf.get();
  const TConfigSection* main = options ? options->findSection(u"main") : nullptr;
  const TConfigParam* rule = main ? main->find(u"declension") : nullptr;
  const qint32 index = rule ? varToInteger(rule->GetValue()) : 0;
  return index == 1 ? TDeclension::english : index == 2 ? TDeclension::arabic : TDeclension::russian;
}

TConfigManager* TCustomLang::conf() const
{
  return globalLang()->fConf.get();
}

TNameValueList* TCustomLang::overload() const
{
  const std::optional<TNameValueList>& overlay = globalLang()->fOverlay;
  return overlay ? const_cast<TNameValueList*>(&*overlay) : nullptr;
}

void TCustomLang::saveOverlay()
{
  if (!fOverlay)
    return;
  // Errors in these file steps are ignored: the overlay is a development aid.
  const QString path = fSetup.langFolder + u'/' + fID + u".ovl"_s;
  const QString text = fOverlay->text();
  if (!text.trimmed().isEmpty())
    writeLangFile(path, text);
  else if (fileExists(path))
    deleteFile(path);
  dropEmptyFolder(fSetup.langFolder);
  fOverlay.reset();
}

bool TCustomLang::compareglobalconsts(const QStringList& aList)
{
  TCustomLang* global = globalLang();
  if (global != this)
    return global->compareglobalconsts(aList);
  bool same = true;
  if (fStrings) {
    for (const QString& line : aList) {
      const QString name = line.section(u'=', 0, 0).trimmed();
      if (name.isEmpty())
        continue;
      const QString key = name.toLower();
      QString loaded = fStrings->value(key).trimmed();
      if (loaded.isEmpty())
        loaded = fStrings->value(u"_app_"_s + key).trimmed();
      if (line.section(u'=', 1).trimmed() != loaded) {
        same = false;
        break;
      }
    }
  }
  const QString file = fSetup.langFolder + u'/' + fID + u".lng"_s;
  if (!same) {
    writeLangFile(file, aList.join(u"\r\n"_s) + u"\r\n"_s); // a failed write is false as well
    return false;
  }
  if (fileExists(file)) {
    if (!deleteFile(file))
      return false;
    dropEmptyFolder(fSetup.langFolder);
  }
  return true;
}

// --- Transliteration tables -------------------------------------------------------------------

void TCustomLang::loadTranslitTable(const QString& code)
{
  std::optional<QString> text;
  if (settingOn(u"development", u"lang_overload"))
    text = readLangFile(fSetup.langFolder + u'/' + code + u".lat"_s);
  if (!text) {
    if (const std::optional<QByteArray> resource = langResource(u"LANG_"_s + code.toUpper() + u"_LAT"_s))
      text = QString::fromUtf8(*resource);
  }
  if (text && !text->trimmed().isEmpty())
    fTranslit.push_back(parseTranslitTable(*text));
}

QString TCustomLang::translit(const QString& aText) const
{
  return globalLang()->fTranslitChain.apply(aText);
}

bool TCustomLang::translitexists() const
{
  const TCustomLang* global = globalLang();
  if (global->settingOn(u"development", u"lang_overload")
      && fileExists(global->fSetup.langFolder + u'/' + global->fID + u".lat"_s))
    return true;
  const std::optional<QByteArray> resource = langResource(u"LANG_"_s + global->fID.toUpper() + u"_LAT"_s);
  return resource && !resource->isEmpty();
}
