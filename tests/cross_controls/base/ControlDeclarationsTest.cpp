// The texts the controls library registers, byte for byte: the constructor and method texts
// listed in data/declarations/*.txt, and each class's property declarations, in order, as
// listed in data/properties/<class>.txt.
#include "cross_controls/base/ControlScripts.h"
#include "scripter/ScriptClass.h"
#include "tests/scripter/DeclarationCheck.h"

TEST(ControlDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  RegisterControlScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

TEST(ControlDeclarations, EachClassHasTheListedPropertiesInOrder)
{
  RegisterControlScripts(GetScriptGlobal());
  declaration_check::expectListedPropertiesInOrder(QStringLiteral(VYND_TEST_DATA "/properties"));
}
