// Routine declarations: name, parameters with modifiers, types and defaults, result type, then a
// body (local var section and statements) or an external clause. See ScriptParser.h.
//
// Deviation: a routine given a body a second time (two implementations in one implementation
// part) is "Duplicate function declaration: %s " instead of doubling its locals.
#include "scripter/ScriptParser.h"

#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"

using namespace Qt::StringLiterals;

namespace {

bool isType(const TScriptTokenizer& t, TT type)
{
  return t.Token.TokenType == type;
}

} // namespace

TScriptFunc* THtScriptParser::ParseFunctionDeclaration(bool IsGlobal, bool Anonymous)
{
  TScriptTokenizer& t = *Tokenizer;
  const qint32 startPos = t.Token.StartPos;
  const THtTokenizerParseBlock block = t.ParseBlock;
  const bool inImplementation = block == THtTokenizerParseBlock::tpbImplementation && !Anonymous;
  const bool inInterface = block == THtTokenizerParseBlock::tpbInterface;

  // 1. The name, checked against the routines this engine and the global engine know, by
  //    its case-folded form, which the lists file: the token's Name, but for the one token
  //    whose Name is not its text folded, "$(" (Name "jquery"; "$" folds to itself).
  QString name, folded, comment;
  TScriptFunc* func = nullptr;
  if (Anonymous) {
    t.NextNonSpace();
  } else {
    if (t.LastToken.TokenType == TT::ttComment)
      comment = t.LastToken.Name;
    ExpectToken({TT::ttReserved, TT::ttVar, TT::ttFunc, TT::ttVarType}, u"Function name expected"_s, true);
    name = t.Token.OriginalName;
    folded = name == u"$" ? name : t.Token.Name;
    t.NextNonSpace();
    if (IsGlobal && !inImplementation
        && (ProcList.Find(folded) || (fScriptGlobal && fScriptGlobal->ProcList.Find(folded))))
      t.RaiseError(u"Duplicate function declaration: %s "_s, {name});
    if (inImplementation)
      func = ProcList.Find(folded); // declared in the interface part: one routine
  }

  // 2. A new routine, unless the implementation takes up an interface declaration. The
  //    list owns a global routine at once; any other stays owned here until it    is done.
  std::unique_ptr<TScriptFunc> owned;
  if (!func) {
    owned = std::make_unique<TScriptFunc>(false);
    func = owned.get();
    if (!Anonymous)
      func->SetName(name, folded);
    func->Owner = this;
    func->ScriptUnit = t.ScriptUnit;
    func->DeclarationLine = t.Line;
    if (IsGlobal)
      ProcList.Add(std::move(owned));
  }
  if (func->Description.isEmpty())
    func->Description = comment;
  func->ImplementationLine = t.Line;
  if (inInterface)
    func->IsPublic = true;
  const auto done = [&] { return owned ? owned.release() : func; };

  // 3. Parameters.
  if (!Anonymous && !isType(t, TT::ttDelimiter) && !isType(t, TT::ttBracket) && !isType(t, TT::ttTypePref))
    t.RaiseErrorAtToken(u"; expected but %s found"_s);
  if (isType(t, TT::ttBracket)) {
    ExpectToken({TT::ttReserved, TT::ttVar, TT::ttCloseBr}, u") expected"_s, true);
    if (inImplementation && func->ParamCount > 0) {
      while (!t.Empty && !isType(t, TT::ttCloseBr))
        t.NextNonSpace();
    } else {
      while (!t.Empty && !isType(t, TT::ttCloseBr)) {
        // 3a. The names of a group. A modifier (var, const) applies to its name and every
        //     name after it in the group: "var aLeft, aTop: integer" makes both var.
        bool varFlag = false;
        while (!t.Empty && !isType(t, TT::ttDelimiter) && !isType(t, TT::ttCloseBr) && !isType(t, TT::ttTypePref)) {
          ExpectCurrentToken({TT::ttReserved, TT::ttVar}, u"Parameter name expected"_s);
          if (isType(t, TT::ttReserved)) {
            varFlag = t.Token.ReservedType == RT::rtVar;
            ExpectToken({TT::ttVar}, u"Parameter name expected"_s, true);
          }
          if (func->ParamCount >= kMaxParams)
            SyntaxError(u"Too many parameters"_s);
          else
            func->AddParam(t.Token.OriginalName, varFlag);
          ExpectToken({TT::ttDelimiter, TT::ttParamdiv, TT::ttCloseBr, TT::ttTypePref}, u"',' expected"_s, true);
          if (isType(t, TT::ttParamdiv))
            t.NextNonSpace();
        }
        // 3b. The group's type goes to its trailing untyped parameters.
        if (isType(t, TT::ttTypePref)) {
          ExpectToken({TT::ttVar, TT::ttVarType}, u"Type name expected"_s, true);
          TScriptClass* cls = nullptr;
          const TVarType code = readTypeName(cls, false);
          for (qint32 i = func->ParamCount - 1; i >= 0 && func->Params[size_t(i)].ParamType == 0; --i) {
            func->Params[size_t(i)].ParamType = code;
            func->Params[size_t(i)].ParamClass = cls;
          }
          ExpectToken({TT::ttDelimiter, TT::ttBool, TT::ttCloseBr}, u") expected"_s, true);
        }
        // 3c. A default value for the group's last parameter.
        if (isType(t, TT::ttBool)) {
          ExpectToken({TT::ttVar, TT::ttStr, TT::ttNum, TT::ttInt, TT::ttBoolValue}, u"Default value expected"_s, true);
          if (func->ParamCount > 0)
            func->Params[size_t(func->ParamCount - 1)].DefaultValue = ParseConstValue();
          ExpectToken({TT::ttDelimiter, TT::ttCloseBr}, u"; or ) expected"_s, true);
        } else {
          func->MinParamCount = func->ParamCount;
        }
        if (isType(t, TT::ttDelimiter) && !t.NextNonSpace())
          return done();
      }
    }
    if (Anonymous)
      t.NextNonSpace();
    else if (!ExpectToken({TT::ttDelimiter, TT::ttTypePref}, u"; or : expected"_s, false))
      return done();
  }

  // 4. The result type.
  if (isType(t, TT::ttTypePref)) {
    ExpectToken({TT::ttVar, TT::ttVarType}, u"Function result type expected"_s, true);
    TScriptClass* cls = nullptr;
    func->ResultType = readTypeName(cls, false);
    func->ResultClass = cls;
    if (!t.NextNonSpace())
      return done();
    if (!Anonymous && !isType(t, TT::ttDelimiter))
      t.RaiseErrorAtToken(u"; expected but %s found"_s);
  }
  if (isType(t, TT::ttDelimiter) && !t.NextNonSpace())
    return done(); // registered declarations end here

  // 5. A forward declaration in an interface part ends with its header.
  const bool isExternal = isReserved(t, RT::rtExternal);
  if (inInterface && !isExternal)
    return done();
  ExpectCurrentToken({TT::ttReserved}, u"begin or external expected"_s);

  if (isExternal) {
    // 6. external 'library' [name 'entry'];
    func->IsExternal = true;
    ExpectToken({TT::ttStr}, u"DLL name expected"_s, true);
    func->DllName = t.Token.Name;
    ExpectToken({TT::ttDelimiter, TT::ttVar}, u"; expected"_s, true);
    if (isType(t, TT::ttVar)) {
      if (t.Token.Name != u"name"_s)
        SyntaxError(u"'name' expected"_s);
      ExpectToken({TT::ttStr}, u"DLL function name expected"_s, true);
      func->SetName(t.Token.Name);
      ExpectToken({TT::ttDelimiter}, u"; expected"_s, true);
    }
    t.NextNonSpace();
    return done();
  }

  // 7. The body: cells for the parameters and the result, the var section, the statements.
  if (func->LocalVars.Count() > 0 || func->Body())
    t.RaiseError(u"Duplicate function declaration: %s "_s, {func->Name()});
  func->Declaration = t.Text().mid(startPos - 1, t.Token.StartPos - startPos - 1);
  for (qint32 i = 0; i < func->ParamCount; ++i) {
    const TFuncParam& param = func->Params[size_t(i)];
    func->LocalVars.AddLocalVariable(param.Name, param.ParamType)->SetDataClass(param.ParamClass);
  }
  if (func->ResultType != 0)
    func->LocalVars.AddLocalVariable(u"result"_s, func->ResultType)->SetDataClass(func->ResultClass);
  if (isReserved(t, RT::rtVar))
    parseLocalVarSection(func);
  func->LocalVarsValues.resize(func->LocalVars.Count());
  t.NextNonSpace();

  auto body = std::make_unique<TScriptStatementSequence>(this, nullptr);
  TScriptFunc* const outer = RunState.LocalFunc;
  RunState.LocalFunc = func;
  try {
    body->Parse();
  } catch (...) {
    RunState.LocalFunc = outer;
    throw;
  }
  RunState.LocalFunc = outer;
  if (!isReserved(t, RT::rtEnd))
    t.RaiseErrorAtToken(u"end expected but '%s' found"_s);
  func->SetBody(std::move(body));
  if (!Anonymous) {
    ExpectToken({TT::ttDelimiter}, u"; expected"_s, true);
    t.NextNonSpace();
  }
  if (IsGlobal)
    fLocalProcList.push_back(func);
  return done();
}
