// The picture store and its script class: see ImageManager.h.
#include "media/ImageManager.h"

#include "core/Log.h"
#include "core/StrUtils.h"
#include "media/BitMapImage.h"
#include "scripter/ClassBuilder.h"

#include <QDir>

using namespace Qt::StringLiterals;

TImageManager::~TImageManager()
{
  Clear();
}

// A hit is touched at once, so the sweep that ends the caller's lookup does not take it.
TBitMapImage* TImageManager::cached(const QString& key)
{
  for (auto& [cachedKey, picture] : fItems)
    if (cachedKey == key) {
      picture->Update();
      return picture.get();
    }
  return nullptr;
}

TBitMapImage* TImageManager::add(const QString& key, std::unique_ptr<TBitMapImage> picture)
{
  // Marks the picture as the store's, which stops scripts from freeing it.
  picture->SetStore(this);
  fItems.emplace_back(key, std::move(picture));
  return fItems.back().second.get();
}

TBitMapImage* TImageManager::pGetItems(const QString& name)
{
  // 1. A cached picture, touched; 2. else a new one under the key (a failed load raises
  // before anything changes); 3. then the sweep.
  const QString key = pathToResName(name);
  TBitMapImage* result = cached(key);
  // A cached picture is returned even if SetImgDir has changed the folder since; Clear makes the
  // names load anew.
  if (!result)
    result = add(key, std::make_unique<TBitMapImage>(fImgDir, name));
  sweep();
  return result;
}

TBitMapImage* TImageManager::Find(const QString& name)
{
  try {
    return pGetItems(name);
  } catch (const EPictureError&) {
    // The failure is logged once per key, but the name is not remembered as missing for loading:
    // the next Find tries again.
    if (const QString key = pathToResName(name); !fMissingLogged.contains(key)) {
      fMissingLogged.insert(key);
      writeLog(u"Picture not found: "_s + name);
    }
    // The exception left pGetItems before its own sweep, so it is made up for here.
    sweep();
    return nullptr;
  }
}

TBitMapImage* TImageManager::Memory(qint32 width, qint32 height, const QString& name)
{
  // The size is part of the key text, as in "50x70:card#3" for Memory(50, 70, "card#3"), so one
  // name in two sizes makes two pictures.
  const QString key = pathToResName(u"%1x%2:"_s.arg(width).arg(height) + name);
  TBitMapImage* result = cached(key);
  if (!result) {
    // Made before the old variant is erased, so a refused size raises with the store unchanged.
    auto picture = std::make_unique<TBitMapImage>(width, height);
    // A new variant of a family replaces the first cached variant of that family.
    if (const qsizetype hash = key.indexOf(u'#'); hash >= 0) {
      // The family is the key up to and including "#": asking for "card#4" after "card#3" at the
      // same size frees the "card#3" picture, and pointers to it end there.
      const QString family = key.left(hash + 1);
      const auto first =
          std::find_if(fItems.begin(), fItems.end(), [&](const auto& entry) { return entry.first.startsWith(family); });
      if (first != fItems.end())
        fItems.erase(first);
    }
    result = add(key, std::move(picture));
  }
  sweep();
  return result;
}

// The picture just returned was touched, so it stays.
void TImageManager::sweep()
{
  const qint64 now = pictureClockNow();
  std::erase_if(fItems, [now](const auto& entry) { return now - entry.second->LastUsed() > kPictureIdleMs; });
}

void TImageManager::Clear()
{
  // First to last, each out of the store before it goes.
  std::vector<std::pair<QString, std::unique_ptr<TBitMapImage>>> items;
  // The store is already empty while the pictures go, so a call back into it finds none of them.
  items.swap(fItems);
  for (auto& entry : items)
    entry.second.reset();
}

bool TImageManager::Exists(const QString& name) const
{
  // Looks at the cache alone: a picture on disk that has not been loaded gives false, and a hit is
  // not touched.
  const QString key = pathToResName(name.trimmed().toLower());
  return std::any_of(fItems.begin(), fItems.end(), [&](const auto& entry) { return entry.first == key; });
}

void TImageManager::SetImgDir(const QString& path)
{
  // A folder that does not exist is ignored and the previous one stays in use.
  if (QDir(path).exists())
    fImgDir = path;
}

// ---- script class

namespace {

TVariant itemsGet(TObject* self, const TVariant& index)
{
  // Uses pGetItems and not Find, so a picture that can't be loaded raises EPictureError instead of
  // giving the script a null object.
  return VarFromObject(static_cast<TImageManager*>(self)->pGetItems(varToStr(index)));
}

} // namespace

const TClassInfo& TImageManager::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TImageManager>(u"TImageManager"_s, u"images"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&TImageManager::Memory>(u"Memory(aWidth, aHeight: integer; aName: string=''): TBitMapImage"_s)
          .Method<&TImageManager::Clear>(u"Clear()"_s)
          .Method<&TImageManager::Exists>(u"Exists(index : String) : Boolean"_s)
          .Indexed(u"items"_s, u"TBitmapImage"_s, u"string"_s, &itemsGet, nullptr, true)
          .Build());
  return filed.Info;
}
