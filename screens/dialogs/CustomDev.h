// TCustomDev, a screen's development loader: it fills the screen from the developer's folder
// <Dirs.Dev>/<kind>/<name> instead of the package the service sends (texts from "source",
// content folders, title and description), fills the screen's "development" menu, and links
// further running instances of one development room to the loader that manages them (the
// server of the links; the others are its clients). The kinds are in RoomDev.h and
// DialogDev.h.
//
// Development files are regular files read whole with the settings files' cap, as UTF-8
// unless a byte order mark says UTF-8 (dropped) or UTF-16 little- or big-endian. A missing
// folder or file loads nothing and raises nothing; one that exists but cannot be read raises
// the file error, the texts loaded before it staying in the store.
//
// A loader is owned by its screen (TGuiInterf's development loader) and never owns its
// clients or its server, each owned by its own screen; the links are undone from both ends
// when either loader goes. A loader a script makes with "Create(aName: string)" belongs to the
// calling script's screen but is never that screen's loader: it only tells the folder's title,
// description and content path, and the script or, at the latest, the screen frees it.
//
// Main thread only.
#pragma once

#include "core/Object.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

struct TClassInfo;
class THtScriptParser;
class TGuiInterf;
class TMenuItemList;
class TTextManager;

class TCustomDev : public TObject {
public:
  // The largest development file read: the settings files' cap.
  static constexpr qint64 kMaxFileSize = qint64(16) * 1024 * 1024;
  // The folder of the screen's texts, the folder of its "inc/" texts inside it, and the
  // folders of the language file and the content.
  static constexpr QStringView kSourceFolder = u"source";
  static constexpr QStringView kIncludeFolder = u"inc";
  static constexpr QStringView kLanguageFolder = u"language";
  static constexpr QStringView kContentFolder = u"content";
  // The text the language file of the current language becomes.
  static constexpr QStringView kLanguageText = u"lng";

  // The loader of aInterf over <Dirs.Dev>/<kind>/<aName> (Dirs.Dev as it is now); nothing is
  // read yet. aName is the screen name without "@", checked as a file name by the caller;
  // raises Exception for a refused one (see screenFileName).
  TCustomDev(TGuiInterf* aInterf, const QString& aName);
  TCustomDev(const TCustomDev&) = delete;
  TCustomDev& operator=(const TCustomDev&) = delete;
  // Disconnects every client (its screen closed without its close query), then leaves its own
  // server.
  ~TCustomDev() override;

  // Each kind's own description, its parent's first (RegisterDevScripts).
  static const TClassInfo& ScriptClassInfo();

  // --- Virtual operations, in slot order ---
  // Fills the screen from the folder (see the .cpp).
  virtual void Load();
  // The kind, the folder under Dirs.Dev: empty here.
  virtual QString GetKind() const { return QString(); }
  // Fills the development menu (Menu()); nothing here.
  virtual void BuildMenu() {}

  const QString& Name() const { return fName; }
  const QString& RootPath() const { return fRootPath; }
  const QString& SourcePath() const { return fSourcePath; }
  const QString& LanguagePath() const { return fLanguagePath; }
  TGuiInterf* Interf() const { return fInterf; }
  const QString& contentPath() const { return fContentPath; }
  TMenuItemList* Menu() const { return fMenu; }
  // Stores the list (nullptr: the screen forgot its menus); BuildMenu fills a list.
  void SetMenu(TMenuItemList* aMenu);
  TCustomDev* Server() const { return fServer; }
  void SetServer(TCustomDev* aValue) { fServer = aValue; }
  // title.dev trimmed, or the name when there is none; read on each call.
  QString GetTitle() const;
  // description.dev trimmed, or empty when there is none; read on each call.
  QString GetDescription() const;

  // --- Client links ---
  // Appends aDev to the clients, makes this loader its server and starts its screen as a
  // development client (ClientDevelopmentStart).
  void addClient(TCustomDev* aDev);
  // Removes aValue from the clients when it is one.
  void deleteClient(TCustomDev* aValue);
  // The clients, first to last.
  const std::vector<TCustomDev*>& Clients() const { return fClients; }

  // --- Reading the folder, for the kinds ---
  // The text of a development file (see the header); std::nullopt when there is no file of
  // that name. Raises EFileReadError for one that cannot be read.
  static std::optional<QString> readDevFile(const QString& aPath);
  // The files directly in aFolder, by name (the order the store fills in, the same on every
  // file system); empty when the folder is missing.
  static QStringList folderFiles(const QString& aFolder);

protected:
  // The loader of the kind aKind (the public constructor gives an empty one).
  TCustomDev(TGuiInterf* aInterf, const QString& aName, QStringView aKind);

  // The screen's text store, for Load.
  TTextManager& Texts() const;
  // Loads every file of aFolder into the text aPrefix + its file name; the store's resource
  // mode must be off.
  void loadFolder(const QString& aFolder, const QString& aPrefix) const;
  // Loads language/<id>.lng of the current language into "lng" when it exists; the store's
  // resource mode must be off.
  void loadLanguage() const;
  // Loads the file into the text aName, replacing its lines; false when there is no file.
  bool loadText(const QString& aPath, const QString& aName) const;

private:
  QString fName;
  QString fRootPath;
  QString fSourcePath;
  QString fLanguagePath;
  QString fContentPath;
  TGuiInterf* fInterf;
  TMenuItemList* fMenu = nullptr;
  std::vector<TCustomDev*> fClients;
  TCustomDev* fServer = nullptr;
};

// The store's resource mode off for the scope, back on when it ends (also after a raise).
class TResourceModeOff {
public:
  explicit TResourceModeOff(TTextManager& aStore);
  ~TResourceModeOff();
  TResourceModeOff(const TResourceModeOff&) = delete;
  TResourceModeOff& operator=(const TResourceModeOff&) = delete;

private:
  TTextManager& fStore;
};

// The script constructor "Create(aName: string)" of every kind: aMake makes the loader for the
// calling script's screen (its "self"), on the main thread; the screen frees it when the
// script has not. Raises "<aClassName>: no screen" when the calling script has none.
TCustomDev* makeScriptDev(const QString& aClassName, const std::function<TCustomDev*(TGuiInterf*)>& aMake);

// Registers the loader classes with the scope, each after its parent (once per process).
void RegisterDevScripts(THtScriptParser* global);
