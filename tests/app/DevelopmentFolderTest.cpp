// The development folder changed at run time on the running core: the folder's groups, the
// development loaders, the program's folders and the scripts' path gate move together (on the main thread and in an
// asynchronous routine on a worker), and an emptied setting keeps the folder.
#include "CoreFixture.h"

#include "appcore/AppCoreScripts.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/DevelopmentDirs.h"
#include "core/Exception.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "screens/base/ScreenScripts.h"
#include "screens/dialogs/DialogDev.h"
#include "scripter/HtAsync.h"
#include "scripter/PathGate.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <QFile>

#include <memory>

namespace {

// Which folder's file a script asks for: the one the user chose before (outside the data
// folder) or the new one.
enum class TWhich { Previous, New };

struct TGateRow {
  const char* Name;
  TWhich Folder;
  // The file as the script names it: absolute, or relative (taken in the development folder).
  bool Relative;
  // Asked in an asynchronous routine on a worker instead of the main block.
  bool Async;
  bool Admitted;
};

void PrintTo(const TGateRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TGateRow kGateRows[] = {
    {"NewFolderMainThread", TWhich::New, false, false, true},
    {"NewFolderRelative", TWhich::New, true, false, true},
    {"NewFolderAsync", TWhich::New, false, true, true},
    {"NewFolderRelativeAsync", TWhich::New, true, true, true},
    {"PreviousFolderMainThread", TWhich::Previous, false, false, false},
    {"PreviousFolderAsync", TWhich::Previous, false, true, false},
};

class DevelopmentFolder : public CoreFixture, public testing::WithParamInterface<TGateRow> {
protected:
  // The screens' scripts as the program registers them (getDevelopmentDirectories among them).
  static void SetUpTestSuite()
  {
    RegisterAppCoreScripts(GetScriptGlobal());
    RegisterGlobalScreenScripts();
  }

  void SetUp() override
  {
    CoreFixture::SetUp();
    fPrevious = fTemp.path() + u"/previousdev"_qs;
    fNew = fTemp.path() + u"/newdev"_qs;
    for (const QString& folder : QStringList{fPrevious + u"/dlgs/old"_qs,
                                             fNew + u"/dlgs/chat"_qs,
                                             fNew + u"/dlgs/poll"_qs,
                                             TSettingsFile::defaultFolder()})
      ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& file : QStringList{fPrevious + u"/marker.txt"_qs, fNew + u"/marker.txt"_qs}) {
      QFile marker(file);
      ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    // The user's settings file names the previous folder.
    QFile settings(TSettingsFile::defaultFolder() + u"/app.ini"_qs);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[init]\r\nversion=" + QByteArray::number(quint32(versionToNumber(AppVersion)))
                   + "\r\n[development]\r\npath=" + fPrevious.toUtf8() + "\r\n");
    settings.close();
    SetScriptMainLoop(&fPlatform.mainLoop());
    startProgram();
  }
  void TearDown() override
  {
    THtAsync::WaitForWorkers();
    fPlatform.mainLoop().drain();
    SetScriptMainLoop(nullptr);
    CoreFixture::TearDown();
  }

  static void setDevelopmentPath(const QString& path)
  {
    Conf->get(u"development")->find(u"path")->SetValue(TVariant(path));
  }

  // What an asynchronous routine gave: the error it reported, else its result (a text).
  struct TAsyncResult {
    QString Error;
    QString Result;
  };
  // Runs `body` as the routine "function W(x: integer): string" on a worker, waits for it and
  // runs its completion.
  TAsyncResult runAsync(const QString& body)
  {
    // The engine has workers: the host closes it, and the last reference frees it.
    auto* engine = new THtScriptParser(u"var done: boolean; got: string;"
                                       u"function W(x: integer): string; var a: array of string; i: integer; begin "_qs
                                       + body
                                       + u" end;"
                                         u"procedure D(x: integer; r: string); begin done := true; got := r; end;"
                                         u"procedure Go; begin Async(@W, @D, 1); end;"
                                         u"begin end"_qs);
    const std::unique_ptr<THtScriptParser, void (*)(THtScriptParser*)> closed(engine,
                                                                              [](THtScriptParser* e) { e->Close(); });
    TAsyncResult result;
    engine->OnScriptError = [&result](THtScriptParser*, const QString& message) { result.Error = message; };
    engine->Run();
    engine->RunFunction(u"Go"_qs, {});
    THtAsync::WaitForWorkers();
    fPlatform.mainLoop().drain();
    if (result.Error.isEmpty() && !varToBoolean(engine->GetVar(u"done"_qs)))
      result.Error = u"the routine never completed"_qs;
    result.Result = varToString(engine->GetVar(u"got"_qs));
    return result;
  }

  // The error a script's TFile.Exists of `path` raises, empty when it is admitted; a file
  // admitted but not found raises "missing".
  QString existsError(const QString& path, bool async)
  {
    const QString check = u"if not TFile.Exists('"_qs + path + u"') then raise Exception.Create('missing');"_qs;
    if (async)
      return runAsync(check + u" result := '';"_qs).Error;
    try {
      THtScriptParser(check).Run();
      return QString();
    } catch (const Exception& e) {
      return e.message();
    }
  }

  // What the row's script gives: empty when admitted, else the refusal's text up to the path.
  QString rowResult(const TGateRow& row)
  {
    const QString folder = row.Folder == TWhich::New ? fNew : fPrevious;
    const QString path = row.Relative ? u"marker.txt"_qs : folder + u"/marker.txt"_qs;
    const QString error = existsError(path, row.Async);
    const qsizetype denied = error.indexOf(u"Access denied: "_qs);
    return denied < 0 ? error : error.mid(denied).section(u" at line"_qs, 0, 0).section(u'\n', 0, 0);
  }

  QString expected(const TGateRow& row) const
  {
    const QString folder = row.Folder == TWhich::New ? fNew : fPrevious;
    return row.Admitted ? QString() : u"Access denied: "_qs + folder + u"/marker.txt"_qs;
  }

  QString fPrevious, fNew;
};

TEST_F(DevelopmentFolder, StartsInTheUsersFolder)
{
  EXPECT_EQ(Dirs.Dev, fPrevious);
  EXPECT_EQ(scriptPathRoots().Dev, fPrevious);
  EXPECT_EQ(getDevelopmentDirectories(u"dlgs"_qs), QStringList{u"old"_qs});
}

TEST_P(DevelopmentFolder, GateMovesWithTheFolderAndStaysWhenEmptied)
{
  const TGateRow& row = GetParam();
  setDevelopmentPath(fNew);
  EXPECT_EQ(Dirs.Dev, fNew);
  EXPECT_EQ(scriptPathRoots().Dev, fNew);
  QStringList groups = getDevelopmentDirectories(u"dlgs"_qs);
  groups.sort();
  EXPECT_EQ(groups, (QStringList{u"chat"_qs, u"poll"_qs}));
  EXPECT_EQ(rowResult(row).toStdString(), expected(row).toStdString()) << "after the change";

  // An emptied setting keeps the folder, and the gate with it.
  setDevelopmentPath(QString());
  EXPECT_EQ(Dirs.Dev, fNew);
  EXPECT_EQ(scriptPathRoots().Dev, fNew);
  groups = getDevelopmentDirectories(u"dlgs"_qs);
  groups.sort();
  EXPECT_EQ(groups, (QStringList{u"chat"_qs, u"poll"_qs}));
  EXPECT_EQ(rowResult(row).toStdString(), expected(row).toStdString()) << "after emptying";
}

// A loader made after the change reads the new folder, and keeps it once the setting is
// emptied.
TEST_F(DevelopmentFolder, LoadersMadeAfterTheChangeUseTheNewFolder)
{
  QFile title(fNew + u"/dlgs/chat/title.dev"_qs);
  ASSERT_TRUE(title.open(QIODevice::WriteOnly));
  title.write(" Chat of the new folder \r\n");
  title.close();
  setDevelopmentPath(fNew);
  const TDialogDev changed(nullptr, u"chat"_qs);
  EXPECT_EQ(changed.RootPath(), fNew + u"/dlgs/chat"_qs);
  EXPECT_EQ(changed.GetTitle(), u"Chat of the new folder"_qs);
  setDevelopmentPath(QString());
  const TDialogDev emptied(nullptr, u"poll"_qs);
  EXPECT_EQ(emptied.RootPath(), fNew + u"/dlgs/poll"_qs);
  EXPECT_EQ(emptied.contentPath(), fNew + u"/dlgs/poll/content"_qs);
}

// A script's own listing of the groups, asked in an asynchronous routine, reads the folder the
// main thread set.
TEST_F(DevelopmentFolder, ScriptsListTheNewGroupsFromAWorker)
{
  setDevelopmentPath(fNew);
  const TAsyncResult run = runAsync(u"a := getDevelopmentDirectories('dlgs'); result := '';"
                                    u"for i := 0 to Length(a) - 1 do result := result + a[i] + ';';"_qs);
  EXPECT_EQ(run.Error.toStdString(), "");
  QStringList listed = run.Result.split(u';', Qt::SkipEmptyParts);
  listed.sort();
  EXPECT_EQ(listed, (QStringList{u"chat"_qs, u"poll"_qs}));
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         DevelopmentFolder,
                         testing::ValuesIn(kGateRows),
                         test_rows::TNameFrom<&TGateRow::Name>());

} // namespace
