// The texts the net library registers, byte for byte: the constructor and method texts listed
// in data/declarations/*.txt, and each class's property declarations, in order, as listed in
// data/properties/<class>.txt.
#include "net/NetScripts.h"
#include "scripter/ScriptClass.h"
#include "tests/scripter/DeclarationCheck.h"

TEST(NetDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  RegisterNetScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

TEST(NetDeclarations, EachClassHasTheListedPropertiesInOrder)
{
  RegisterNetScripts(GetScriptGlobal());
  declaration_check::expectListedPropertiesInOrder(QStringLiteral(VYND_TEST_DATA "/properties"));
}
