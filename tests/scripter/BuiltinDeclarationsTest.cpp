// The declaration texts of the built-in library, byte for byte: every line of every
// tests/scripter/data/declarations/*.txt must be the declaration text of something the
// global engine registers (a global routine, a magic routine's display text, a constructor
// or method of one of its classes). A routine's text counts with and without the keyword
// ("function ", "procedure ", "constructor ") the engine puts in front of it. Lines starting
// with "#" and empty lines are skipped.
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

void addDeclarations(const THtProcList& routines, QSet<QString>& into)
{
  static const QStringList kKeywords = {u"function "_s, u"procedure "_s, u"constructor "_s};
  for (const auto& func : routines.All()) {
    into.insert(func->Declaration);
    for (const QString& keyword : kKeywords)
      if (func->Declaration.startsWith(keyword))
        into.insert(func->Declaration.mid(keyword.size()));
  }
}

QSet<QString> registeredDeclarations()
{
  THtScriptGlobal* global = GetScriptGlobal();
  QSet<QString> declarations;
  addDeclarations(global->ProcList, declarations);
  for (const TScriptClass* cls : global->OwnClasses())
    addDeclarations(cls->Methods, declarations);
  return declarations;
}

TEST(BuiltinDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  const QDir folder(QStringLiteral(VYND_TEST_DATA) + u"/declarations"_s);
  const QStringList files = folder.entryList({u"*.txt"_s}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty()) << "no declaration lists in " << folder.path().toStdString();
  const QSet<QString> registered = registeredDeclarations();
  for (const QString& name : files) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QString line = lines[i];
      if (line.endsWith(u'\r'))
        line.chop(1);
      if (line.isEmpty() || line.startsWith(u'#'))
        continue;
      EXPECT_TRUE(registered.contains(line))
          << name.toStdString() << ":" << i + 1 << ": not registered: " << line.toStdString();
    }
  }
}

} // namespace
