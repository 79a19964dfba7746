// The declaration texts the application core registers, byte for byte, as listed in
// tests/appcore/data/declarations/*.txt.
#include "appcore/AppCoreScripts.h"
#include "tests/scripter/DeclarationCheck.h"

TEST(AppCoreDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  RegisterAppCoreScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}
