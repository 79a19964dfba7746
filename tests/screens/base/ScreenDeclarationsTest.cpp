// The texts the screens library registers, byte for byte: the constructor, method and routine
// texts listed in data/declarations/*.txt, and each class's property declarations, in order,
// as listed in data/properties/<class>.txt.
#include "screens/base/ScreenScripts.h"
#include "tests/scripter/DeclarationCheck.h"

TEST(ScreenDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  RegisterScreenScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

TEST(ScreenDeclarations, EachClassHasTheListedPropertiesInOrder)
{
  RegisterScreenScripts(GetScriptGlobal());
  declaration_check::expectListedPropertiesInOrder(QStringLiteral(VYND_TEST_DATA "/properties"));
}
