// TDialogDev, the development loader of a dialog opened as "@<name>": the folder
// <Dirs.Dev>/dlgs/<name>, whose texts, language file and content the dialog runs from, with a
// default "main.pas" when the folder has none.
//
// Main thread only.
#pragma once

#include "screens/dialogs/CustomDev.h"

class TDialogDev : public TCustomDev {
public:
  static constexpr QStringView kKind = u"dlgs";
  // The script the dialog runs when the folder has none.
  static constexpr QStringView kMainScript = u"main.pas";

  TDialogDev(TGuiInterf* aInterf, const QString& aName) : TCustomDev(aInterf, aName, kKind) {}

  static const TClassInfo& ScriptClassInfo();

  // The base Load; then, with the store's resource mode off, the default "main.pas" when the
  // store has none and the language file as "lng".
  void Load() override;
  QString GetKind() const override { return kKind.toString(); }

  // The default "main.pas" of the dialog aName: its title is the language text of its own
  // name, and its one menu item "close" (Esc) closes it.
  static QString DefaultMainScript(const QString& aName);
};
