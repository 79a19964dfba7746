// The program and unit parser: header, uses clause, const and var sections, routine declarations
// and the main block; the engine's units; constant values. See ScriptParser.h.
//
// Deviation: a unit met again while it is being parsed (a uses cycle) is "Unit %s not found"
// instead of being parsed again without end.
#include "scripter/ScriptParser.h"

#include "core/ObjectValue.h"
#include "core/StrUtils.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"
#include "scripter/TypeCodes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The start value of a variable of a string type declared without initial value.
void startAsEmptyText(TExVariable* variable, TVarType code)
{
  // The tests are for exact codes, so an array of a string type (the code combined with varArray)
  // matches none of them and keeps the value it has, as do all non-string types.
  if (code == varOleStr)
    variable->FValue = TVariant::oleStr(QString());
  else if (code == varString)
    variable->FValue = TVariant::ansiString(QByteArray());
  else if (code == varUString)
    variable->FValue = TVariant(QString());
}

} // namespace

// Counts one level of nesting for as long as the object lives. The limit is reached when the
// raised count equals kMaxParseNesting, so at most kMaxParseNesting - 1 levels run without an
// error.
TParseNesting::TParseNesting(THtScriptParser* parser) : fParser(parser)
{
  if (++fParser->ParseDepth >= kMaxParseNesting) {
    // Taken back before raising: when the error is thrown, this constructor never completes, its
    // destructor does not run, and the level would stay counted for good.
    --fParser->ParseDepth;
    fParser->Tokenizer->RaiseErrorMsg(u"Nesting too deep"_s);
    // Tolerant mode dropped the error: the level still counts, and the reading ends here,
    // so that the parsers unwind instead of nesting on until the native stack runs out.
    ++fParser->ParseDepth;
    fParser->Tokenizer->Stop();
  }
}

// May return: in tolerant mode the error is dropped, so code after a call must cope with the token
// it complained about.
void THtScriptParser::SyntaxError(const QString& message)
{
  Tokenizer->RaiseErrorMsg(message);
}

// Moves to the next token that is not a space or comment and checks its kind. The result tells
// only whether there was a token: a wrong one whose error was dropped still gives true. The end of
// the text gives false, and is an error only with failAtEnd.
bool THtScriptParser::ExpectToken(std::initializer_list<TScriptTokenType> allowed,
                                  const QString& message,
                                  bool failAtEnd)
{
  if (!Tokenizer->NextNonSpace()) {
    if (failAtEnd)
      SyntaxError(message);
    return false;
  }
  if (std::find(allowed.begin(), allowed.end(), Tokenizer->Token.TokenType) == allowed.end())
    SyntaxError(message);
  return true;
}

// Checks the token already read, moving on only when it is a space or a comment. Unlike
// ExpectToken, running out of text here is an error whatever the caller wants.
bool THtScriptParser::ExpectCurrentToken(std::initializer_list<TScriptTokenType> allowed, const QString& message)
{
  const TT type = Tokenizer->Token.TokenType;
  if ((type == TT::ttComment || type == TT::ttSpace) && !Tokenizer->NextNonSpace()) {
    SyntaxError(message);
    return false;
  }
  if (std::find(allowed.begin(), allowed.end(), Tokenizer->Token.TokenType) == allowed.end())
    SyntaxError(message);
  return true;
}

// --- Units ----------------------------------------------------------------------------------------

THtScriptUnit* THtScriptParser::UnitbyName(const QString& name) const
{
  // Units are stored under UnitNameLower, so this folding has to agree with it for a unit to be
  // found.
  const auto found = fUnits.find(foldCase(name));
  return found == fUnits.end() ? nullptr : found->second.get();
}

THtScriptUnit* THtScriptParser::GetUnit(qint32 index) const
{
  if (index < 0 || index >= UnitCount())
    return nullptr;
  // The index is a position in the map's own order, which need not be the order of loading; adding
  // a unit can shift the others.
  return std::next(fUnits.begin(), index)->second.get();
}

THtScriptUnit* THtScriptParser::FindOrCreateUnit(const QString& name)
{
  if (THtScriptUnit* unit = UnitbyName(name))
    return unit;
  auto unit = std::make_unique<THtScriptUnit>(name);
  // The map takes over ownership below, but moving the unique_ptr leaves the unit at its address,
  // so this pointer stays good for the caller.
  THtScriptUnit* made = unit.get();
  const QString key = made->UnitNameLower();
  fUnits[key] = std::move(unit);
  return made;
}

// Gets a unit's text from the first source that has it (text already stored, the engine's
// OnGetUnit, then the global one) and runs Parse over it with a temporary tokenizer in place of
// the current one.
void THtScriptParser::LoadUsesUnit(const QString& name)
{
  if (MainUnit && name.compare(MainUnit->ScriptUnitName(), Qt::CaseInsensitive) == 0)
    return;
  const QString key = foldCase(name);
  THtScriptUnit* unit = UnitbyName(name);
  // A unit used from several places is parsed once; later uses find its declarations already made.
  if (unit && unit->Processed)
    return;
  // Reached when A uses B and B uses A: A's key is still in the set while B is parsed.
  if (fUnitsInProgress.contains(key)) {
    Tokenizer->RaiseError(u"Unit %s not found"_s, {name});
    return;
  }
  QString text;
  bool found = unit && !unit->UnitText.isEmpty();
  if (found)
    text = unit->UnitText;
  else if (OnGetUnit && OnGetUnit(this, name, text))
    found = true;
  else if (fScriptGlobal && fScriptGlobal->OnGetUnit && fScriptGlobal->OnGetUnit(this, name, text))
    found = true;
  if (!found) {
    Tokenizer->RaiseError(u"Unit %s not found"_s, {name});
    return;
  }
  // Made only once its text is known, so a name that was not found leaves no empty unit behind.
  if (!unit)
    unit = FindOrCreateUnit(name);
  unit->UnitText = text;

  // A chain of units using units recurses through Parse, so it counts as nesting too. This must
  // precede the tokenizer swap: at the limit it raises the error on, and stops, the tokenizer that
  // is current.
  const TParseNesting nesting(this);
  TScriptTokenizer tokenizer(text, this);
  // Tells Parse that this is a used unit: declarations are read, but the program name, the main
  // unit and Tree are left alone.
  tokenizer.IsTemp = true;
  tokenizer.ScriptUnit = unit;
  TScriptTokenizer* const saved = Tokenizer;
  Tokenizer = &tokenizer;
  fUnitsInProgress.insert(key, true);
  // Has to run on both ways out: the tokenizer is a local, so Tokenizer would dangle after the
  // return. Processed is set even after an error, so a failed unit is not parsed again.
  const auto finish = [&] {
    Tokenizer = saved;
    fUnitsInProgress.remove(key);
    unit->Processed = true;
  };
  try {
    Parse();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// --- Program --------------------------------------------------------------------------------------

void THtScriptParser::Parse()
{
  // Stays valid across the uses clause: LoadUsesUnit swaps the Tokenizer member for nested units
  // but puts it back before it returns or throws.
  TScriptTokenizer& t = *Tokenizer;
  const bool isMain = !t.IsTemp;
  if (!t.NextNonSpace()) {
    // An empty program still gets a tree, since a null Tree means "not parsed yet" to AsJScript.
    if (isMain)
      Tree = std::make_unique<TScriptStatementSequence>(this, nullptr);
    return;
  }

  // 1. Header: "program name;" or "unit name;", then an interface keyword or a uses clause.
  if (isReserved(t, RT::rtProgram) || isReserved(t, RT::rtUnit)) {
    // Kept now, because the next read replaces the token.
    const bool isProgram = isReserved(t, RT::rtProgram);
    t.NextNonSpace();
    const QString name = t.Token.Name;
    if (isMain) {
      if (isProgram)
        SetProgramName(name);
      else
        renameMainUnit(name);
    }
    // Two steps: in "program Demo; uses X;" the first goes from the name to ";", the second to
    // "uses".
    t.NextNonSpace();
    t.NextNonSpace();
    if (isReserved(t, RT::rtInterface)) {
      t.ParseBlock = THtTokenizerParseBlock::tpbInterface;
      t.NextNonSpace();
    }
    if (isReserved(t, RT::rtUses))
      parseUses();
  }

  // 2. Declarations.
  parseDeclarations();
  // Only "implementation" or "initialization" takes the block out of the interface state, so still
  // being in it means the declarations stopped at a token that does not belong there.
  if (t.ParseBlock == THtTokenizerParseBlock::tpbInterface)
    t.RaiseError(u"Unexpected token %s"_s, {t.Empty ? QString() : t.Token.Name});

  // 3. The main block: statements up to the end of the text or a final end.
  if (!isMain)
    return;
  // Built aside and moved into Tree only after parsing, so an exception leaves Tree as it was.
  auto tree = std::make_unique<TScriptStatementSequence>(this, nullptr);
  tree->Parse();
  Tree = std::move(tree);
  if (!t.Empty && t.NextNonSpace())
    MainUnit->AddWarning(u"Text after final end - ignored"_s,
                         t.Token.Line,
                         t.Token.StartPos,
                         t.Token.EndPos,
                         THtWarningType::swtWarning);
}

void THtScriptParser::parseUses()
{
  TScriptTokenizer& t = *Tokenizer;
  // Commas and other tokens between the names are passed over; the list ends at ";" or at the end
  // of the text.
  while (t.NextNonSpace() && t.Token.TokenType != TT::ttDelimiter)
    if (t.Token.TokenType == TT::ttVar)
      LoadUsesUnit(t.Token.Name);
  t.NextNonSpace();
}

// Dispatches on the current token, so each section parser must leave the first token after its
// section current. A token that starts no declaration, such as the main block's first word, ends
// the loop unread.
void THtScriptParser::parseDeclarations()
{
  TScriptTokenizer& t = *Tokenizer;
  while (!t.Empty && t.Token.TokenType == TT::ttReserved) {
    switch (t.Token.ReservedType) {
    case RT::rtConst: ParseConstSection(); break;
    case RT::rtVar: ParseVarSection(); break;
    case RT::rtFunc:
    case RT::rtProc: ParseFunctionDeclaration(true, false); break;
    case RT::rtImplementation:
      t.ParseBlock = THtTokenizerParseBlock::tpbImplementation;
      t.NextNonSpace();
      break;
    case RT::rtInitialization:
      t.ParseBlock = THtTokenizerParseBlock::tpbInitialization;
      t.NextNonSpace();
      // Statements follow, not declarations, so the loop must not go on.
      return;
    default: return;
    }
  }
}

// --- Sections -------------------------------------------------------------------------------------

void THtScriptParser::ParseConstSection()
{
  TScriptTokenizer& t = *Tokenizer;
  // At least one name is required after "const"; later on, a token that is not a name simply ends
  // the section and stays current for parseDeclarations.
  for (bool first = true;; first = false) {
    if (!t.NextNonSpace() || t.Token.TokenType != TT::ttVar) {
      if (first)
        SyntaxError(u"const name expected"_s);
      return;
    }
    const QString name = t.Token.OriginalName;
    // "=" arrives as a comparison operator, hence ttBool; ":" arrives as ttTypePref and starts a
    // typed constant.
    ExpectToken({TT::ttBool, TT::ttTypePref}, u"= or : expected"_s, true);
    if (t.Token.TokenType == TT::ttBool) {
      t.NextNonSpace();
      RegisterConst(name, ParseConstValue());
    } else {
      // A typed constant is a variable with an initial value.
      if (Vars->GetVariable(name, false))
        t.RaiseError(u"Variable %s already declared"_s, {name});
      t.NextNonSpace();
      TExVariable* variable = Vars->GetVariable(name, true);
      // A single type name is read here, without the "array of" form and the class lookup that
      // readTypeName does.
      variable->SetDataType(TypeNameToVarType(t.Token.Name));
      ExpectToken({TT::ttBool}, u"= expected"_s, true);
      t.NextNonSpace();
      variable->SetValue(ParseConstValue());
    }
    ExpectToken({TT::ttDelimiter}, u"; expected"_s, true);
  }
}

// Reads a type from the current token and leaves its last word current: for "array of String" that
// is "String", and the code is varArray combined with that of String. cls is set for object types
// and is null when the class is unknown, which is reported only as a warning in tolerant mode.
TVarType THtScriptParser::readTypeName(TScriptClass*& cls, bool warnClass)
{
  TScriptTokenizer& t = *Tokenizer;
  cls = nullptr;
  TVarType code = TVarType(TypeNameToVarType(t.Token.Name));
  QString className = t.Token.Name;
  if (code == varArray) {
    t.NextNonSpace();
    if (!isReserved(t, RT::rtOf))
      SyntaxError(u"of expected"_s);
    t.NextNonSpace();
    className = t.Token.Name;
    code = TVarType(code | TypeNameToVarType(className));
  }
  // The mask drops the array bit, so an array of objects gets its element class as well.
  if ((code & varTypeMask) == varObject) {
    cls = FindClass(className);
    if (!cls && warnClass && TolerantMode && t.ScriptUnit)
      t.ScriptUnit->AddWarning(u"Class %1 not found"_s.arg(className),
                               t.Token.Line,
                               t.Token.StartPos,
                               t.Token.EndPos,
                               THtWarningType::swtWarning);
  }
  return code;
}

void THtScriptParser::ParseVarSection()
{
  TScriptTokenizer& t = *Tokenizer;
  // The variables named since the last type. In "a, b: Integer = 5;" both are added at once, then
  // share the type and the value 5.
  std::vector<TExVariable*> group;
  while (t.NextNonSpace()) {
    switch (t.Token.TokenType) {
    case TT::ttVar:
      // Names are added as they are read, so this also catches a repeat within one group, as in
      // "a, a: Integer".
      if (Vars->GetVariable(t.Token.OriginalName, false))
        t.RaiseError(u"Variable %s already declared"_s, {t.Token.OriginalName});
      group.push_back(Vars->AddVariable(t.Token.OriginalName));
      break;
    case TT::ttParamdiv:
      if (group.empty())
        SyntaxError(u"Variable expected"_s);
      break;
    case TT::ttTypePref: {
      if (group.empty())
        SyntaxError(u"Variable name expected"_s);
      t.NextNonSpace();
      TScriptClass* cls = nullptr;
      const TVarType code = readTypeName(cls, true);
      for (TExVariable* variable : group) {
        variable->SetDataType(code);
        variable->SetDataClass(cls);
        startAsEmptyText(variable, code);
      }
      t.NextNonSpace();
      if (t.Token.TokenType == TT::ttBool) {
        t.NextNonSpace();
        const TVariant value = ParseConstValue();
        for (TExVariable* variable : group)
          variable->SetValue(value);
        t.NextNonSpace();
      }
      // The ";" stays current; the loop's next read goes past it to a further name or to the token
      // that ends the section.
      if (t.Token.TokenType != TT::ttDelimiter)
        SyntaxError(u"; expected"_s);
      group.clear();
      break;
    }
    default: return;
    }
  }
}

// Reads a declaration standing among statements. Names are only collected at first and declared
// once type and value are known, as locals of the routine being parsed or else as engine
// variables. Ends with ";" current.
void THtScriptParser::ParseInlineVar()
{
  TScriptTokenizer& t = *Tokenizer;
  QStringList names;
  while (t.NextNonSpace() && (t.Token.TokenType == TT::ttVar || t.Token.TokenType == TT::ttParamdiv))
    if (t.Token.TokenType == TT::ttVar)
      names.append(t.Token.OriginalName);
  if (names.isEmpty() || t.Token.TokenType != TT::ttTypePref) {
    SyntaxError(u"Variable name expected"_s);
    return;
  }
  t.NextNonSpace();
  TScriptClass* cls = nullptr;
  const TVarType code = readTypeName(cls, true);
  TVariant value;
  t.NextNonSpace();
  if (t.Token.TokenType == TT::ttBool) {
    t.NextNonSpace();
    value = ParseConstValue();
    t.NextNonSpace();
  }
  if (t.Token.TokenType != TT::ttDelimiter)
    SyntaxError(u"; expected"_s);

  for (const QString& name : names) {
    if (RunState.LocalFunc) {
      // A local of the routine being parsed: its frame cell starts with the value.
      if (RunState.LocalFunc->LocalIndex(name) >= 0)
        t.RaiseError(u"Variable %s already declared"_s, {name});
      TExVariable* cell = RunState.LocalFunc->LocalVars.AddLocalVariable(name, code);
      cell->SetDataClass(cls);
      // LocalVarsValues runs parallel to LocalVars, so after growing from 3 to 4 entries its last
      // one belongs to the cell just added.
      RunState.LocalFunc->LocalVarsValues.resize(RunState.LocalFunc->LocalVars.Count());
      if (!value.isEmpty())
        RunState.LocalFunc->LocalVarsValues.last() = coerceToDeclaredType(value, code);
    } else {
      if (Vars->GetVariable(name, false))
        t.RaiseError(u"Variable %s already declared"_s, {name});
      TExVariable* variable = Vars->AddVariable(name);
      variable->SetDataType(code);
      variable->SetDataClass(cls);
      startAsEmptyText(variable, code);
      // Without an initial value the variable keeps the empty text given above, instead of being
      // overwritten with an empty variant.
      if (!value.isEmpty())
        variable->SetValue(value);
    }
  }
}

void THtScriptParser::parseLocalVarSection(TScriptFunc* func)
{
  TScriptTokenizer& t = *Tokenizer;
  // The indexes of the names before a type: a few, kept in this frame.
  QVarLengthArray<qint32, 16> group;
  while (t.NextNonSpace()) {
    if (t.Token.TokenType == TT::ttVar) {
      // Taken before the cell is added, so it is the new cell's index: with two parameters and a
      // result already in the frame, the first local gets 3.
      group.push_back(qint32(func->LocalVars.Count()));
      func->LocalVars.AddLocalVariable(t.Token.OriginalName, 0);
      continue;
    }
    if (t.Token.TokenType == TT::ttParamdiv)
      continue;
    if (t.Token.TokenType != TT::ttTypePref)
      break;
    t.NextNonSpace();
    TScriptClass* cls = nullptr;
    const TVarType code = readTypeName(cls, true);
    // Must come before the initial values are stored, since they are written by cell index.
    func->LocalVarsValues.resize(func->LocalVars.Count());
    for (const qint32 index : group) {
      TExVariable* cell = func->LocalVars.GetVar(index);
      cell->SetDataType(code);
      cell->SetDataClass(cls);
      startAsEmptyText(cell, code);
    }
    t.NextNonSpace();
    if (t.Token.TokenType == TT::ttBool) {
      t.NextNonSpace();
      const TVariant value = ParseConstValue();
      // The value goes to LocalVarsValues, not into the cell: it is the start value kept with the
      // routine, which AsJScript also writes out.
      for (const qint32 index : group)
        func->LocalVarsValues[index] = value;
      t.NextNonSpace();
    }
    if (t.Token.TokenType != TT::ttDelimiter)
      SyntaxError(u"; expected"_s);
    group.clear();
  }
  // Keeps both lists the same length even when the section ended before a type was read.
  func->LocalVarsValues.resize(func->LocalVars.Count());
}

// Turns the current token into a value without moving on: callers step onto the value first and
// past it afterwards. After a dropped error the result is an empty variant.
TVariant THtScriptParser::ParseConstValue()
{
  const TScriptToken& token = Tokenizer->Token;
  switch (token.TokenType) {
  case TT::ttVar: {
    // nil and null are tested before the constants, so a constant of either name cannot hide them.
    if (token.Name == u"nil"_s)
      return VarFromObject(nullptr);
    if (token.Name == u"null"_s)
      return TVariant::null();
    TVariant value;
    if (!FindConst(token.Name, value))
      SyntaxError(u"const name expected"_s);
    return value;
  }
  case TT::ttStr: return TVariant(token.Name);
  case TT::ttNum: {
    // A whole number written as a real becomes an integer: 3.0 gives a qint32 of 3, while 1.5
    // stays a double.
    const double number = token.AsNumber;
    if (number != std::trunc(number))
      return TVariant(number);
    if (std::fabs(number) < 2147483647.0)
      return TVariant(qint32(number));
    // The bound lies below the qint64 limit, so the conversion cannot overflow; 1e19 stays a
    // double.
    if (std::fabs(number) < 9.223372032559809e18)
      return TVariant(qint64(number));
    return TVariant(number);
  }
  case TT::ttInt: {
    const qint64 number = token.AsInt64;
    // Takes the narrowest fit: 2147483647 is a qint32, 2147483648 a quint32 and 4294967296 a
    // qint64. The lower bound leaves out -2147483648, which becomes a qint64.
    if (number >= -2147483647 && number <= 2147483647)
      return TVariant(qint32(number));
    if (number >= 2147483648LL && number <= 4294967295LL)
      return TVariant(quint32(number));
    return TVariant(number);
  }
  case TT::ttBoolValue: return TVariant(token.Name == u"true"_s);
  default: SyntaxError(u"Not a value token"_s); return TVariant();
  }
}
