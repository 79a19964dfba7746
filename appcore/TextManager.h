// TTextManager, a screen's store of named texts (script sources, settings, language and data
// texts). A name not yet stored is loaded once from the texts embedded in the program, when
// the program carries one of that name, and kept from then on.
#pragma once

#include "core/Object.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TClassInfo;
class THtScriptParser;
class TStringList;

// Where the embedded texts live: the list "INTERFS" (UTF-8 with BOM, one identifier a line)
// and one resource per listed identifier, each a UTF-8 text.
inline constexpr char16_t kEmbeddedTextsFolder[] = u":/content/interfs/";

class TTextManager : public TObject {
public:
  // Resource mode on; the identifiers read from folder + "INTERFS" (none when it is missing).
  explicit TTextManager(const QString& resourceFolder = QString::fromUtf16(kEmbeddedTextsFolder));
  TTextManager(const TTextManager&) = delete;
  TTextManager& operator=(const TTextManager&) = delete;
  ~TTextManager() override;

  // The text of a name, created empty (and loaded from the embedded texts when the program
  // carries it) on first use. The name is trimmed, lower-cased and each ".." made "."; in
  // resource mode "dat/" goes in front. The store owns the text; scripts may not free it.
  TStringList* GetItems(const QString& name);
  // Whether the store holds the trimmed, lower-cased name, or the program carries it.
  bool Exists(const QString& index) const;
  // Whether the program carries a text of that name (pathToResName of it is listed).
  bool ResourceExists(const QString& name) const;
  // The last path component of each stored name that begins with prefix (case-sensitive), in
  // store order.
  QStringList GetNamesByPrefix(const QString& prefix) const;
  // Frees every stored text; later requests look names up afresh.
  void Clear();

  // The package and development loaders of a screen switch it off while they add texts under
  // their own names.
  bool resourceMode() const noexcept { return fResourceMode; }
  void setResourceMode(bool on) noexcept { fResourceMode = on; }
  qint32 count() const noexcept;

  static const TClassInfo& ScriptClassInfo();

private:
  struct TEntry;
  TStringList* find(const QString& key) const;

  QString fResourceFolder;
  std::vector<TEntry> fItems;
  QHash<QString, qsizetype> fIndex; // case-folded name -> index in fItems
  bool fResourceMode = true;
  QStringList fResNames;
};

// The class on the global script scope.
void RegisterTextManagerScripts(THtScriptParser* global);
