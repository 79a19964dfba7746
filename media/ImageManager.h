// TImageManager, a screen's picture store: loads pictures by name on first use, makes blanks
// in memory, and frees pictures idle for more than kPictureIdleMs during its next lookup
// (pictures are swept even while something still shows them; holders use a picture at once).
// Keys are resource-name forms (pathToResName), so file and resource names share one entry.
//
// Decisions where the behaviour was open:
// - Exists turns the name into its key form before comparing, so a loaded name is found.
// - Find is the lookup for pictures that may be missing (a card face of a set that lacks it):
//   it answers nullptr instead of raising, and logs each missing name once per store, so that
//   a table redrawn many times does not fill the log.
//
// Main thread only.
#pragma once

#include "core/Object.h"

#include <QSet>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TBitMapImage;
struct TClassInfo;

// A picture not asked for in longer than this is freed at the next lookup of its store.
inline constexpr qint64 kPictureIdleMs = 60 * 1000;

class TImageManager : public TObject {
public:
  TImageManager() = default;
  TImageManager(const TImageManager&) = delete;
  TImageManager& operator=(const TImageManager&) = delete;
  ~TImageManager() override;

  // Get-or-load, then the sweep; never nullptr, raises EPictureError when the picture cannot
  // be loaded (the store is then unchanged).
  TBitMapImage* pGetItems(const QString& name);
  // pGetItems that answers nullptr for a picture that cannot be loaded, logging its name the
  // first time (the store is then unchanged apart from the sweep).
  TBitMapImage* Find(const QString& name);
  // A blank of that size under "<w>X<h>:<NAME>"; a new variant of a family (the key up to its
  // first "#") replaces the first cached one of that family. Then the sweep.
  TBitMapImage* Memory(qint32 width, qint32 height, const QString& name);
  // Frees every picture, first to last.
  void Clear();
  bool Exists(const QString& name) const;
  // Only a folder that exists is taken.
  void SetImgDir(const QString& path);
  const QString& ImgDir() const { return fImgDir; }
  qsizetype Count() const { return qsizetype(fItems.size()); }

  static const TClassInfo& ScriptClassInfo();

private:
  TBitMapImage* cached(const QString& key);
  TBitMapImage* add(const QString& key, std::unique_ptr<TBitMapImage> picture);
  void sweep();

  std::vector<std::pair<QString, std::unique_ptr<TBitMapImage>>> fItems; // key, picture; in order of adding
  QString fImgDir;
  QSet<QString> fMissingLogged; // keys of missing pictures already logged
};
