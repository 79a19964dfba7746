// The game room program's tests' packages: a development folder's texts in a text store, laid
// out as the game room's development loader lays them (the files of "source" by name, those of
// "source/inc" as "inc/<file>", the store's resource mode off), and read back as the room
// program reads a screen's store.
//
// Main thread only.
#pragma once

#include "appcore/TextManager.h"
#include "games/GameRoomProgram.h"
#include "rooms/RoomProgram.h"
#include "screens/dialogs/CustomDev.h"
#include "scripter/lib/ScriptStringList.h"

#include <QString>

#include <memory>

namespace game_program_test {

using namespace Qt::StringLiterals;

// The fragment-only packages of the program's cases.
inline QString packageDir(const QString& aName)
{
  return QStringLiteral(VYND_TEST_DATA) + u"/packages/"_s + aName;
}

// The shipped sample game, read from the development folder ./run.sh sets.
inline QString nim21Dir()
{
  return QStringLiteral(VYND_SOURCE_DIR) + u"/content/games/rgam/nim21"_s;
}

// A package's texts in a store of their own.
class TPackageTexts {
public:
  TPackageTexts(const QString& aDir, bool aServer) : fTexts(fStore, [aServer] { return aServer; })
  {
    fStore.setResourceMode(false);
    load(aDir + u"/source"_s, QString());
    load(aDir + u"/source/inc"_s, u"inc/"_s);
    fStore.setResourceMode(true);
  }

  const IRoomProgramTexts& Texts() const { return fTexts; }
  TTextManager& Store() { return fStore; }

  // The unit of that name as the game room's provider makes it; "-" when it is no game unit.
  QString Unit(const QString& aScriptName, const QString& aUnitName, TGameRoomProgramFlags& aFlags) const
  {
    QString text;
    return GameRoomProgramUnit(fTexts, aScriptName, aUnitName, text, aFlags) ? text : u"-"_s;
  }

private:
  void load(const QString& aFolder, const QString& aPrefix)
  {
    for (const QString& file : TCustomDev::folderFiles(aFolder))
      if (const std::optional<QString> text = TCustomDev::readDevFile(aFolder + u'/' + file))
        fStore.GetItems(aPrefix + file)->SetText(*text);
  }

  TTextManager fStore;
  TRoomStoreTexts fTexts;
};

} // namespace game_program_test
