// The text store: lookups, loading from the embedded texts, and its script class.
#include "appcore/TextManager.h"

#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

namespace {

// The list of embedded texts and each text are small; a larger one is damaged and is not read.
constexpr qint64 kMaxEmbeddedTextBytes = 16 * 1024 * 1024;

// A text the store owns: scripts see a TStringList they may not free.
class TStoreText : public TStringList {
public:
  static const TClassInfo& ScriptClassInfo();
};

const TClassInfo& TStoreText::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TStoreText>(u"TStringList"_s, u"text_manager"_s, &TStringList::ScriptClassInfo())
          .NotFreeable()
          .Build());
  return filed.Info;
}

// The bytes of an embedded resource as text (a leading BOM dropped); nullopt when it cannot be
// read, with a log line saying why (a missing or damaged text is a fault of the build).
std::optional<QString> readEmbedded(const QString& path)
{
  QByteArray bytes;
  try {
    bytes = readCappedResource(path, kMaxEmbeddedTextBytes);
  } catch (const EFileReadError& e) {
    writeLog(u"The text store: "_s + e.message());
    return std::nullopt;
  }
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  return QString::fromUtf8(bytes);
}

QString foldKey(const QString& name)
{
  return name.toCaseFolded();
}

} // namespace

struct TTextManager::TEntry {
  QString Name;
  std::unique_ptr<TStoreText> Text;
};

TTextManager::TTextManager(const QString& resourceFolder) : fResourceFolder(resourceFolder)
{
  (void)TStoreText::ScriptClassInfo(); // filed before a script first meets a text
  if (const std::optional<QString> list = readEmbedded(fResourceFolder + u"INTERFS"_s))
    for (const QString& line : list->split(u'\n'))
      if (const QString id = line.trimmed(); !id.isEmpty())
        fResNames.append(id);
}

TTextManager::~TTextManager()
{
  Clear();
}

TStringList* TTextManager::find(const QString& key) const
{
  const auto found = fIndex.constFind(foldKey(key));
  return found == fIndex.constEnd() ? nullptr : fItems[size_t(*found)].Text.get();
}

TStringList* TTextManager::GetItems(const QString& name)
{
  // 1. trimmed, lower case, ".." made "."; 2. "dat/" in front in resource mode.
  QString key = trimText(name).toLower().replace(u".."_s, u"."_s);
  if (fResourceMode)
    key.prepend(u"dat/"_s);
  // 3. a stored text.
  if (TStringList* text = find(key))
    return text;
  // 4. a new text, loaded when the program carries it; stored only when loading succeeded.
  auto text = std::make_unique<TStoreText>();
  if (ResourceExists(key)) {
    const QString id = pathToResName(key);
    const std::optional<QString> content = readEmbedded(fResourceFolder + id);
    if (!content)
      throw Exception(u"Resource %1 not found"_s.arg(id));
    text->SetText(*content);
  }
  fIndex.insert(foldKey(key), qsizetype(fItems.size()));
  fItems.push_back({key, std::move(text)});
  return fItems.back().Text.get();
}

bool TTextManager::Exists(const QString& index) const
{
  return find(trimText(index).toLower()) || ResourceExists(index);
}

bool TTextManager::ResourceExists(const QString& name) const
{
  return fResNames.contains(pathToResName(name), Qt::CaseInsensitive);
}

QStringList TTextManager::GetNamesByPrefix(const QString& prefix) const
{
  QStringList names;
  for (const TEntry& entry : fItems)
    if (entry.Name.startsWith(prefix))
      names.append(extractFileName(entry.Name));
  return names;
}

qint32 TTextManager::count() const noexcept
{
  return qint32(fItems.size());
}

void TTextManager::Clear()
{
  fIndex.clear();
  fItems.clear();
}

namespace {

TVariant itemsGet(TObject* self, const TVariant& index)
{
  return classbuilder::resultValue(static_cast<TTextManager*>(self)->GetItems(varToStr(index)));
}

} // namespace

void RegisterTextManagerScripts(THtScriptParser* global)
{
  global->RegisterClass(TTextManager::ScriptClassInfo());
}

const TClassInfo& TTextManager::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TTextManager>(u"TTextManager"_s, u"text_manager"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TTextManager::Exists>(u"Exists(index : String) : Boolean"_s)
                                     .Indexed(u"items"_s, u"TStrings"_s, u"string"_s, &itemsGet, nullptr, true)
                                     .Build());
  return filed.Info;
}
