// The declaration texts the application core registers, byte for byte, as listed in
// tests/appcore/data/declarations/*.txt.
#include "appcore/AppCoreScripts.h"
#include "tests/scripter/DeclarationCheck.h"

#include <QDir>

TEST(AppCoreDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  if (QDir(QStringLiteral(VYND_TEST_DATA "/declarations")).entryList({QStringLiteral("*.txt")}).isEmpty())
    GTEST_SKIP() << "no declaration lists yet";
  RegisterAppCoreScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}
