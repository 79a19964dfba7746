// A parsed program as JavaScript: expressions, statements, routines and a whole engine's
// program. The translation reads the engine's trees and never changes them (the engine's own
// program is parsed and compiled first when it is not yet).
#pragma once

#include <QString>

class THtScriptParser;
class TScriptExpression;
class TScriptFunc;
class TScriptStatement;

// The expression as JavaScript (ExpressionJScript.cpp). Offset indents the statements of
// inline routines; AssignExp, when not empty, is the value written through a final call item
// (a property setter's last argument). Raises Exception for operations JavaScript has no form
// of.
QString AsJScript(const TScriptExpression& expression, const QString& Offset, const QString& AssignExp);

// The statement as JavaScript (StatementsJScript.cpp): its first line without indentation,
// every further line indented by Offset, each line ended by CR LF. ReturnVar is the variable
// an exit returns ("result" in a function, empty in the main block).
QString AsJScript(const TScriptStatement& statement, const QString& Offset, const QString& ReturnVar);

// The routine as a JavaScript function (ProgramJScript.cpp); BodyOnly leaves out the header
// and the closing brace.
QString AsJScript(const TScriptFunc& func, bool BodyOnly);

// Every routine of the engine with a body, then the main block (parsed and compiled first
// when it is not yet) (ProgramJScript.cpp).
QString AsJScript(THtScriptParser& engine);
