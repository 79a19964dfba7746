// What scripts reach of their own engine (the variable "scripter"): the host operations
// (call a routine, read and write variables, halt, the program name) and Evaluate. Nothing
// registers, reaches addresses or frees through it. A script may create another engine over a
// script text, which is parsed and whose main program runs, as a host prepares an engine
// before calling its routines; the creating engine owns it and frees it with itself (scripts
// never free engines).
//
// Left out: Run, which would start the main block again from inside itself.
#include "scripter/ScriptParser.h"

#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// The arguments of a host call as a script passes them: an array of values.
QList<TVariant> listOf(const TVariant& params)
{
  return params.isArray() ? params.items() : QList<TVariant>{params};
}

TObject* newEngine(const QString& script)
{
  auto engine = std::make_unique<THtScriptParser>(script);
  engine->Run();
  return engine.release();
}

TVariant runFunction(THtScriptParser* engine, const QString& name)
{
  return engine->RunFunction(name, {});
}
TVariant runFunctionWith(THtScriptParser* engine, const QString& name, const TVariant& params)
{
  return engine->RunFunction(name, listOf(params));
}
TVariant runFunctionIfExists(THtScriptParser* engine, const QString& name)
{
  return engine->RunFunctionIfExists(name, {});
}
TVariant getVar(THtScriptParser* engine, const QString& name)
{
  return engine->GetVar(name);
}
void setVar(THtScriptParser* engine, const QString& name, const TVariant& value)
{
  engine->SetVar(name, value);
}
void halt(THtScriptParser* engine)
{
  engine->Halt();
}
TVariant evaluate(THtScriptParser* engine, const QString& expression)
{
  return engine->Evaluate(expression);
}
QString programName(THtScriptParser* engine)
{
  return engine->ProgramName();
}

} // namespace

const TClassInfo& THtScriptParser::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<THtScriptParser>(u"THtScriptParser"_s, u"scripter"_s, &TObjectClassInfo())
          .Factory<&newEngine>(u"Create(Script: hstring)"_s)
          .Method<&runFunction>(u"RunFunction(FuncName: string): variant"_s)
          .Method<&runFunctionWith>(u"RunFunction(FuncName: string; Params: variant): variant"_s)
          .Method<&runFunctionIfExists>(u"RunFunctionIfExists(FuncName: string): variant"_s)
          .Method<&getVar>(u"GetVar(VarName: string): variant"_s)
          .Method<&setVar>(u"SetVar(VarName: string; Value: variant)"_s)
          .Method<&halt>(u"Halt()"_s)
          .Method<&evaluate>(u"Evaluate(Expression: string): variant"_s)
          .Method<&programName>(u"ProgramName: string"_s)
          .NotFreeable()
          .Build());
  return filed.Info;
}
