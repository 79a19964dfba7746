// Checks golden lists of declaration texts against what the global engine registers: every
// line of every *.txt of a folder must be, byte for byte, the declaration text of a global
// routine, a magic routine's display text, or a constructor or method of a class of the
// global engine. A routine's text counts with and without the keyword ("function ",
// "procedure ", "constructor ") the engine puts in front of it. Lines starting with "#" and
// empty lines are skipped.
#pragma once

#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

namespace declaration_check {

inline void addDeclarations(const THtProcList& routines, QSet<QString>& into)
{
  static const QStringList kKeywords = {
      QStringLiteral("function "), QStringLiteral("procedure "), QStringLiteral("constructor ")};
  for (const auto& func : routines.All()) {
    into.insert(func->Declaration);
    for (const QString& keyword : kKeywords)
      if (func->Declaration.startsWith(keyword))
        into.insert(func->Declaration.mid(keyword.size()));
  }
}

inline QSet<QString> registeredDeclarations()
{
  THtScriptGlobal* global = GetScriptGlobal();
  QSet<QString> declarations;
  addDeclarations(global->ProcList, declarations);
  for (const TScriptClass* cls : global->OwnClasses())
    addDeclarations(cls->Methods(), declarations);
  return declarations;
}

// Every listed text of the folder's *.txt files is registered; the folder must list some.
inline void expectListedTextsRegistered(const QString& folderPath)
{
  const QDir folder(folderPath);
  const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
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

// Every <class>.txt of the folder lists that class's property declarations, in order.
inline void expectListedPropertiesInOrder(const QString& folderPath)
{
  const QDir folder(folderPath);
  const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty()) << "no property lists in " << folder.path().toStdString();
  for (const QString& name : files) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList listed;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
      if (!line.isEmpty() && !line.startsWith(u'#'))
        listed.append(line);
    const TScriptClass* cls = GetScriptGlobal()->FindClass(name.chopped(4));
    ASSERT_NE(cls, nullptr) << name.toStdString();
    QStringList registered;
    for (const auto& property : cls->Properties())
      registered.append(property->Declaration);
    EXPECT_EQ(registered.join(u'\n').toStdString(), listed.join(u'\n').toStdString()) << name.toStdString();
  }
}

} // namespace declaration_check
