// The texts the controls library registers, byte for byte: the constructor and method texts
// listed in data/declarations/*.txt, and each class's property declarations, in order, as
// listed in data/properties/<class>.txt.
#include "cross_controls/ControlScripts.h"
#include "scripter/ScriptClass.h"
#include "tests/scripter/DeclarationCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(ControlDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  // Each test registers the controls itself, so either can run alone.
  RegisterControlScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

TEST(ControlDeclarations, EachClassHasTheListedPropertiesInOrder)
{
  RegisterControlScripts(GetScriptGlobal());
  const QDir folder(QStringLiteral(VYND_TEST_DATA "/properties"));
  const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  // With no files the loop would check nothing and the test would pass.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    // Keeps the file's order; blank lines and lines starting with # are left out.
    QStringList listed;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
      if (!line.isEmpty() && !line.startsWith(u'#'))
        listed.append(line);
    // The file name without its last suffix is the class name, so TLabel.txt would stand for
    // TLabel.
    const TScriptClass* cls = GetScriptGlobal()->FindClass(QFileInfo(name).completeBaseName());
    // An unknown class ends the whole test, because the next lines use the pointer.
    ASSERT_NE(cls, nullptr) << name.toStdString();
    QStringList registered;
    for (const auto& property : cls->Properties)
      registered.append(property->Declaration);
    // Comparing the joined lists catches missing, extra and reordered properties at once; a
    // mismatch still lets the remaining files be checked.
    EXPECT_EQ(registered.join(u'\n').toStdString(), listed.join(u'\n').toStdString()) << name.toStdString();
  }
}
