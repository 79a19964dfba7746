// The engine's creation, lookups and registration: see ScriptParser.h.
#include "scripter/ScriptParser.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/StrUtils.h"
#include "scripter/DebugState.h"
#include "scripter/EventAdapters.h"
#include "scripter/HtConsole.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The case-folded name: the name itself when it is folded already (ASCII without capitals, as
// the tokenizer gives every name it reads), as foldCase would give it back, without the
// reference it would take and drop; otherwise foldCase's text, kept in storage.
const QString& foldedName(const QString& name, QString& storage)
{
  for (const QChar c : name)
    if (c.unicode() >= 128 || (c >= u'A' && c <= u'Z')) {
      storage = foldCase(name);
      return storage;
    }
  return name;
}

} // namespace

// --- THtProcList ----------------------------------------------------------------------------------

TScriptFunc* THtProcList::Add(std::unique_ptr<TScriptFunc> func)
{
  TScriptFunc* added = func.get();
  fAll.push_back(std::move(func));
  Refile(added);
  return added;
}

void THtProcList::Refile(TScriptFunc* func)
{
  QList<TScriptFunc*>& named = fByName[func->FunName];
  if (!named.contains(func))
    named.append(func);
}

TScriptFunc* THtProcList::Find(const QString& name) const
{
  QString storage;
  const auto found = fByName.constFind(foldedName(name, storage));
  return found == fByName.cend() || found->isEmpty() ? nullptr : found->first();
}

bool THtProcList::Remove(const QString& name)
{
  const QList<TScriptFunc*> named = fByName.take(foldCase(name));
  if (named.isEmpty())
    return false;
  std::erase_if(fAll, [&](const std::unique_ptr<TScriptFunc>& func) { return named.contains(func.get()); });
  return true;
}

// --- Creation and release -------------------------------------------------------------------------

THtScriptParser::THtScriptParser(const QString& s) : fScriptGlobal(GetScriptGlobal())
{
  init(s);
  // A copy of the global variables at this moment; objects are shared by address.
  TExVariables& globals = *fScriptGlobal->Vars;
  for (qsizetype i = 0; i < globals.Count(); ++i) {
    TExVariable* variable = globals.GetVar(i);
    SetVar(variable->Name, variable->GetValue());
  }
  SetObj(u"scripter"_s, this, u"THtScriptParser"_s);
  fConsole = std::make_unique<THtConsole>();
  SetObj(u"console"_s, fConsole.get(), u"THtConsole"_s);
}

THtScriptParser::THtScriptParser(const QString& s, TGlobalTag)
{
  init(s);
}

void THtScriptParser::init(const QString& s)
{
  fDebugState = std::make_unique<THtDebugState>();
  fVars = std::make_unique<TExVariables>(&Events);
  Vars = fVars.get();
  Script = s;
  OwnTokenizer = std::make_unique<TScriptTokenizer>(s, this);
  Tokenizer = OwnTokenizer.get();
  // Parse errors raise, unless a host switched tolerant mode on: then they
  // become errors in the unit's warning list and parsing goes on.
  Tokenizer->OnError = [this](TScriptTokenizer& sender, const QString& message) {
    if (!TolerantMode)
      return false;
    if (sender.ScriptUnit)
      sender.ScriptUnit->AddWarning(
          message, sender.Token.Line, sender.Token.StartPos, sender.Token.EndPos, THtWarningType::swtError);
    return true;
  };
  auto main = std::make_unique<THtScriptUnit>(u"Program"_s, s);
  MainUnit = main.get();
  fUnits.emplace(main->UnitNameLower(), std::move(main));
  Tokenizer->ScriptUnit = MainUnit;
}

THtScriptParser::~THtScriptParser()
{
  // A host that deletes the engine instead of closing it: no worker runs in it (Close), and
  // its timers must not fire into a freed engine.
  Q_ASSERT(fRefs.load() <= 1);
  fWorkers.DetachAll();
  if (THtScriptDebugger* debugger = Debugger())
    debugger->OnDestroy(this);
  // Statements refer to routines, classes and variables: they go first.
  Tree.reset();
  OwnTokenizer.reset();
  // Event bindings die with the engine whose routines they run.
  for (const TEventBinding& binding : fEventBindings)
    if (TObject::liveObject(quintptr(binding.Object), binding.Serial) && binding.Slot->Engine() == this)
      binding.Slot->Clear();
  fClassRegistry.FreeNamed();
  // Owned lists may hold published objects: they stay pinned until the lists are gone.
  freeScriptObjects();
  unpinObjects();
  fLocalProcList.clear();
}

void THtScriptParser::freeScriptObjects()
{
  // An object's destructor may free others of the list (an owning list, a component's
  // owner): each entry is checked when its turn comes, and the list is taken first so that
  // nothing a destructor does reaches it.
  const std::vector<TOwnedObject> owned = std::move(fScriptObjects);
  fScriptObjects.clear();
  for (const TOwnedObject& entry : owned) {
    if (!TObject::liveObject(quintptr(entry.Object), entry.Serial))
      continue;
    // An engine a script made may have workers running in it: it is closed, not deleted.
    if (auto* engine = dynamic_cast<THtScriptParser*>(entry.Object))
      engine->Close();
    else
      delete entry.Object;
  }
}

THtScriptGlobal::THtScriptGlobal() : THtScriptParser(QString(), TGlobalTag{}) {}

THtScriptGlobal* GetScriptGlobal()
{
  static THtScriptGlobal* const global = new THtScriptGlobal;
  return global;
}

// --- Lookups --------------------------------------------------------------------------------------

TScriptFunc* THtScriptParser::FindFunction(const QString& name) const
{
  return ProcList.Find(name);
}

TScriptFunc* THtScriptParser::FindProc(const QString& name) const
{
  if (TScriptFunc* own = ProcList.Find(name))
    return own;
  return fScriptGlobal ? fScriptGlobal->ProcList.Find(name) : nullptr;
}

// Both look in this engine and then in the global engine's, with the name folded once: the
// expression parser asks for every name it reads.
TScriptClass* THtScriptParser::FindClass(const QString& name) const
{
  QString storage;
  const QString& folded = foldedName(name, storage);
  const size_t key = TNameFilter::KeyOf(folded);
  for (const THtScriptParser* engine = this; engine; engine = engine->fScriptGlobal)
    if (TScriptClass* found = engine->fClassRegistry.FindFolded(folded, key))
      return found;
  return nullptr;
}

bool THtScriptParser::FindConst(const QString& name, TVariant& value) const
{
  QString storage;
  const QString& folded = foldedName(name, storage);
  const size_t key = TNameFilter::KeyOf(folded);
  for (const THtScriptParser* engine = this; engine; engine = engine->fScriptGlobal)
    if (engine->fConsts.Find(folded, key, value))
      return true;
  return false;
}

TExVariable*
THtScriptParser::FindVariable(const QString& Name, bool Add, bool Force, TScriptFunc** localFunc, qint32* localIndex)
{
  Q_UNUSED(Force); // no engine of this program requires declarations
  for (TScriptFunc* scope : {RunState.LocalFunc, RunState.MainLocalFunc}) {
    if (!scope)
      continue;
    const qint32 index = scope->LocalIndex(Name);
    if (index >= 0) {
      if (localFunc)
        *localFunc = scope;
      if (localIndex)
        *localIndex = index;
      return scope->LocalVars.GetVar(index);
    }
  }
  if (localFunc)
    *localFunc = nullptr;
  if (localIndex)
    *localIndex = -1;
  return Vars->GetVariable(Name, Add);
}

// --- Registration ---------------------------------------------------------------------------------

TScriptFunc* THtScriptParser::RegisterMagicFunc(const QString& AName,
                                                TMagicFunc Func,
                                                qint32 AParamCount,
                                                const QString& Declaration)
{
  auto func = std::make_unique<TScriptFunc>(false);
  func->MagicFunc = Func;
  func->SetName(AName);
  func->ParamCount = AParamCount;
  // Blank records, as many as the count, so that every reader of the first ParamCount
  // records finds one (a negative count takes any number and has none).
  func->Params.resize(size_t(std::max(AParamCount, 0)));
  func->MinParamCount = 0;
  func->Declaration = Declaration;
  func->Owner = this;
  return ProcList.Add(std::move(func));
}

TScriptFunc* THtScriptParser::parseNative(const QString& Declaration, bool IsGlobal)
{
  TScriptTokenizer declaration(u"function "_s + Declaration, this);
  TScriptTokenizer* const saved = Tokenizer;
  Tokenizer = &declaration;
  TScriptFunc* func = nullptr;
  try {
    Tokenizer->NextNonSpace();
    func = ParseFunctionDeclaration(IsGlobal, false);
  } catch (const Exception& e) {
    Tokenizer = saved;
    throw EHtScriptException(u"Error registering function %1: %2"_s.arg(Declaration, e.message()));
  }
  Tokenizer = saved;
  func->Declaration = (func->ResultType != 0 ? u"function "_s : u"procedure "_s) + Declaration;
  func->IsExternal = true;
  func->SetBody(nullptr);
  return func;
}

std::unique_ptr<TScriptFunc> THtScriptParser::ParseNativeDeclaration(const QString& Declaration)
{
  return std::unique_ptr<TScriptFunc>(parseNative(Declaration, false));
}

TScriptFunc* THtScriptParser::RegisterFunc(
    const QString& Declaration, TCallPascalFunc caller, TObject* AObject, bool IsGlobal, bool Autofree, bool AIsMethod)
{
  TScriptFunc* func = parseNative(Declaration, IsGlobal);
  func->IsMethod = AIsMethod;
  func->ObjectPtr = AObject;
  func->AutoFreeResult = Autofree;
  func->PascalCaller = std::move(caller);
  if (!IsGlobal)
    CreateObject(func); // a routine outside the list still needs an owner
  return func;
}

void THtScriptParser::RegisterConst(const QString& name, const TVariant& value)
{
  const QString key = foldCase(name);
  const TVariant* found = fConsts.Current(key);
  if (found && !(*found == value))
    SyntaxError(u"Constant %1 already registered"_s.arg(name));
  fConsts.Add(key, value);
}

TScriptClass* THtScriptParser::RegisterClass(const QString& name)
{
  if (TScriptClass* known = FindClass(name))
    return known;
  return addClass(name, nullptr);
}

void THtScriptParser::RegisterObject(const QString& VarName, TObject* AValue, TScriptClass* AClass)
{
  SetVar(VarName, VarFromObject(AValue));
  if (!AClass)
    return;
  TExVariable* variable = Vars->GetVariable(VarName, true);
  variable->SetDataType(varObject);
  variable->SetDataClass(AClass);
}

bool THtScriptParser::UnregisterFunc(const QString& name)
{
  return ProcList.Remove(name);
}

TObject* THtScriptParser::CreateObject(TObject* A)
{
  if (A)
    fScriptObjects.push_back({A, A->objectSerial()});
  return A;
}

bool THtScriptParser::ReleaseObject(TObject* A)
{
  if (!A)
    return false;
  const quint64 serial = A->objectSerial();
  for (auto owned = fScriptObjects.begin(); owned != fScriptObjects.end(); ++owned)
    if (owned->Object == A && owned->Serial == serial) {
      fScriptObjects.erase(owned);
      return true;
    }
  return false;
}
