// The declaration texts of the built-in library, byte for byte, as listed in
// tests/scripter/data/declarations/*.txt.
#include "tests/scripter/DeclarationCheck.h"

TEST(BuiltinDeclarations, EveryListedTextIsRegisteredWordForWord)
{
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}
