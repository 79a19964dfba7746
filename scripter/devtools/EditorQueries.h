// What an editor asks of an engine about a source position of one of its units: the routine
// and the expression there, the call hint, and completion lists. The queries read the
// engine's parsed program and change nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class THtScriptParser;
class THtScriptUnit;
class TScriptExpression;
class TScriptFunc;
struct TScriptToken;

// The first routine with a body in the unit whose body encloses ScriptPos.
bool GetFunctionAt(const THtScriptParser& engine, THtScriptUnit* AScriptUnit, qint32 ScriptPos, TScriptFunc*& Res);
// The expression and postfix item at the position: routine bodies first, then (main unit)
// the main block.
bool GetExpressionAt(const THtScriptParser& engine,
                     THtScriptUnit* AScriptUnit,
                     qint32 ScriptPos,
                     TScriptExpression*& Ex,
                     qint32& ItemIndex);
// The declaration text of the call the position lies in; "" when none.
QString GetFunctionHintAt(const THtScriptParser& engine, THtScriptUnit* AUnit, qint32 ScriptPos);
void GetCompletionAt(
    const THtScriptParser& engine, THtScriptUnit* AScriptUnit, qint32 ScriptPos, QStringList& L, const QString& Filter);
void GetVariableCompletionAt(
    const THtScriptParser& engine, THtScriptUnit* AUnit, qint32 ScriptPos, QStringList& L, const QString& Filter);
// Declared for editors: an empty token.
TScriptToken GetTokenAt(const THtScriptParser& engine, THtScriptUnit* AUnit, qint32 AScriptPos);
