// The scripts' standard library, registered from three tables (at the end): the constants, the
// argument-stack routines and the declared routines, in that order. The routines live in the
// Library*.cpp files by theme (StandardLibrary_p.h). The gender constants g_male .. g_yourself
// belong to the application core's script groups, which register before this library.
#include "screens/library/StandardLibrary.h"

#include "appcore/CoreGlobals.h"
#include "core/StrUtils.h"
#include "screens/library/StandardLibrary_p.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptRandom.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Fills the interpreter's global scope from compile-time tables of UTF-16 literals, which become
// QStrings only when they are registered or looked up. Constants and argument-stack routines are
// passed field by field to the parser, while each declared routine carries a function pointer that
// does its own registration. That lets plain typed functions and routines needing the calling
// engine share one table. The argument-stack table has a second use at run time: the
// argument-count failure looks a routine up there by its registered name to quote its declaration.
struct TLibraryConstant {
  const char16_t* Name;
  // Registered as a string variant, so a script that reads the constant gets this text and not a
  // number.
  const char16_t* Text;
};

// A routine that takes its arguments from the script stack itself. Name, Count and Declaration are
// independent of each other: nothing here derives one from another, so a changed parameter list
// has to be carried into each of them by hand.
struct TLibraryRoutine {
  // Also the key that declarationBody compares exactly, case included. A routine reporting a wrong
  // count must pass this spelling, for example "Explodev" and not "explodeV".
  const char16_t* Name;
  TMagicFunc Func;
  qint32 Count; // -1: any number of arguments
  // Starts with "function" or "procedure" and one space, because declarationBody cuts the text at
  // its first space.
  const char16_t* Declaration;
};

// A routine whose entry knows how to register itself. The C++ function, and for engine routines
// the argument limit and result type, are template arguments of the function behind Register, so
// entries with different signatures still have one type and fit in one array.
struct TDeclaredRoutine {
  // Written without a leading "function" or "procedure", unlike TLibraryRoutine's text: withEngine
  // puts the word in front itself. The name must be followed directly by the parenthesis, since
  // withEngine takes everything before it as the registered name.
  const char16_t* Declaration;
  void (*Register)(THtScriptParser&, const QString&);
};

// A declared routine: the interpreter converts its arguments to the declared types.
template <auto F> void declared(THtScriptParser& global, const QString& declaration)
{
  // F is fixed at compile time, so each function gets its own instantiation with the plain
  // signature that the Register pointer needs. Two entries may share one: Drazo() and main() both
  // use the instantiation for libraryMainScreen and differ only in their text.
  RegisterFunction<F>(global, declaration);
}

// A routine that needs its calling engine, registered as a magic routine under the name and
// the display text a declared routine of that declaration gets; at most Count arguments.
template <TMagicFunc Func, qint32 Count, TVarType ResultType>
void withEngine(THtScriptParser& global, const QString& declaration)
{
  // A ResultType of 0 marks a procedure. ShowMessage, with 0, is displayed as "procedure
  // ShowMessage(const txt: string)"; getAuthorizationCode, with varInt64, as "function
  // getAuthorizationCode(): int64".
  const QString keyword = ResultType != 0 ? u"function "_s : u"procedure "_s;
  // The name is the part before the first parenthesis: "openFile(name: string; params: string=''):
  // boolean" gives "openFile". The result type is not an argument of the registration, so it is
  // set on the returned entry, which is used without a null check.
  global.RegisterMagicFunc(declaration.section(u'(', 0, 0), Func, Count, keyword + declaration)->ResultType =
      ResultType;
}

// grep tag: ORDER STANDARD LIBRARY. The three tables stand in the order the library registers
// them; the declaration texts are the scripts' documentation, word for word (typos included).
constexpr std::array kLibraryConstants = {
    TLibraryConstant{u"NOTIFICATION_RATING_CHANGED", u"ratingchanged"},
    TLibraryConstant{u"NOTIFICATION_USER_RATING_CHANGED", u"userratingchanged"},
    TLibraryConstant{u"NOTIFICATION_NOTIFICATION", u"notification"},
    // g_male .. g_yourself: the application core's.
    // vynd_version_num and vynd_version_str follow from AppVersion (RegisterStandardLibrary).
};

// The array's size is deduced, so a new entry reaches both the registration loop and
// declarationBody without a count to update. Where a declaration is split over two literals, as
// for addCardsExData, they join into one text, so the space closing the first piece must stay.
constexpr std::array kLibraryRoutines = {
    TLibraryRoutine{u"setencodingutf8", magicSetEncodingUTF8, 1, u"function setEncodingUTF8(var v: variant)"},
    TLibraryRoutine{u"lang", magicLang, -1, u"function lang(iso: string; isGame: boolean=false): TCustomLang"},
    TLibraryRoutine{u"Explode",
                    magicExplode,
                    -1,
                    u"function explode(const separator, s: string; limit: longint = 0): array of string"},
    TLibraryRoutine{u"Explodev",
                    magicExplodeV,
                    -1,
                    u"function explodeV(const separator, s: string; limit: longint = 0): array of variant"},
    TLibraryRoutine{
        u"Implode", magicImplode, 2, u"function implode(const glue: string; const pieces: array of string): string"},
    TLibraryRoutine{u"Implodev",
                    magicImplodeV,
                    2,
                    u"function implodeV(const glue: string; const pieces: array of variant): string"},
    TLibraryRoutine{u"username", magicUserName, 0, u"function userName(): string"},
    TLibraryRoutine{u"checknickname", magicCheckNickname, 1, u"function checkNickname(s: string): string"},
    TLibraryRoutine{
        u"decodedate", magicDecodeDate, 4, u"procedure decodeDate(date: TDateTime; Year, Month, Day: integer)"},
    TLibraryRoutine{
        u"decodetime", magicDecodeTime, 5, u"procedure decodeTime(time: TDateTime; var hour, min, sec, msec: integer)"},
    TLibraryRoutine{u"extractresult", magicExtractResult, 1, u"function extractResult(aMethod: function()): variant"},
    TLibraryRoutine{u"extractfilename", magicExtractFileName, 1, u"function extractFileName(aPath: string): string"},
    TLibraryRoutine{u"deletetempfile", magicDeleteTempFile, 1, u"function deleteTempFile(aFileName: string): boolean"},
    TLibraryRoutine{u"arrayadd", magicArrayAdd, 2, u"function arrayAdd(var a: variant; v: variant): integer"},
    TLibraryRoutine{
        u"arrayinsert", magicArrayInsert, 3, u"function arrayInsert(var a: variant; i: integer; v: variant): integer"},
    TLibraryRoutine{
        u"arraychange", magicArrayChange, 3, u"procedure arrayChange(var a: variant; i: integer; v: variant)"},
    TLibraryRoutine{u"arraydelete", magicArrayDelete, 2, u"function arrayDelete(var a: variant; i: integer): integer"},
    TLibraryRoutine{u"arrayclear", magicArrayClear, 1, u"procedure arrayClear(var a: variant)"},
    TLibraryRoutine{u"arrayshuffle", magicArrayShuffle, 1, u"procedure arrayShuffle(var a: variant)"},
    TLibraryRoutine{u"arrayindexof", magicArrayIndexOf, 2, u"function arrayIndexOf(a: variant; v: variant): integer"},
    TLibraryRoutine{
        u"arrayvalueexists", magicArrayValueExists, 2, u"function arrayValueExists(a: variant; v: variant): boolean"},
    TLibraryRoutine{u"genderStr", magicGenderStr, 2, u"function genderStr(s: string; g: TGender): string"},
    TLibraryRoutine{u"genderNum", magicGenderNum, 3, u"function genderNum(s: string; g: TGender; n: longint): string"},
    TLibraryRoutine{u"writelog", magicWriteLog, 1, u"procedure writeLog(s: string)"},
    TLibraryRoutine{u"debase64", magicDeBase64, 1, u"function deBase64(s: string): string"},
    TLibraryRoutine{u"enbase64", magicEnBase64, 1, u"function enBase64(s: string): string"},
    TLibraryRoutine{u"equals", magicEquals, -1, u"function equals(p1, p2, p3: variant): boolean"},
    TLibraryRoutine{
        u"addcustomexdata", magicAddCustomExData, 1, u"function addCustomExData(aName: string): TCustomExData"},
    TLibraryRoutine{u"addcardsexdata",
                    magicAddCardsExData,
                    -1,
                    u"function addCardsExData(aName: string; aNumBitsOfIndex: byte; aNumBitsOfValue: byte; "
                    u"aNumBitsOfSuit: byte): TCardsExData"},
    TLibraryRoutine{u"addboardexdata", magicAddBoardExData, 1, u"function addBoardExData(aName: string): TBoardExData"},
    TLibraryRoutine{u"adddiceexdata", magicAddDiceExData, 1, u"function addDiceExData(aName: string;): TDiceExData"},
    TLibraryRoutine{u"datetimetounix", magicDateTimeToUnix, 1, u"function DateTimeToUnix(d: TDateTime): int64"},
    TLibraryRoutine{u"unixtodatetime", magicUnixToDateTime, 1, u"function UnixToDateTime(d: int64): TDateTime"},
    TLibraryRoutine{u"booltobyte", magicBoolToByte, 1, u"function BoolToByte(b: boolean): byte"},
    TLibraryRoutine{u"vartostr", magicVarToStr, 1, u"function VarToStr(i: integer): string"},
    TLibraryRoutine{u"md5", magicMd5, 2, u"function md5(const text: string): string"},
    TLibraryRoutine{u"pos", magicPos, 2, u"function Pos(const Substr, Str: string): integer"},
    TLibraryRoutine{u"posex", magicPosEx, 3, u"function PosEx(const Substr, Str: string; Offset: integer): integer"},
    TLibraryRoutine{
        u"encryptstring", magicEncryptString, 2, u"function encryptString(const source, password: string): string"},
    TLibraryRoutine{
        u"decryptstring", magicDecryptString, 2, u"function decryptString(const source, password: string): string"},
    TLibraryRoutine{u"copy", magicCopy, -1, u"function Copy(const Str: string; Offset, len: integer): string"},
    TLibraryRoutine{u"lowercase", magicLowerCase, 1, u"function LowerCase(const Str: string): string"},
    TLibraryRoutine{u"uppercase", magicUpperCase, 1, u"function UpperCase(const Str: string): string"},
    TLibraryRoutine{u"replace",
                    magicReplace,
                    -1,
                    u"function replace(subStr, repStr, origStr: variant; replaceAll: boolean=true): string"},
    TLibraryRoutine{u"trimcoinleft", magicTrimCoinLeft, 2, u"function trimCoinLeft(const Str, templ: string): string"},
    TLibraryRoutine{
        u"copytoclipboard", magicCopyToClipboard, 1, u"function copyToClipboard(const Str: string): string"},
    TLibraryRoutine{u"getdevelopmentdirectories",
                    magicGetDevelopmentDirectories,
                    1,
                    u"function getDevelopmentDirectories(aGroup: String): array of string"},
    TLibraryRoutine{
        u"findinterface", magicFindInterface, 1, u"function findInterface(aNameOrId: Variant): TCustomInterf"},
    TLibraryRoutine{
        u"isaccessibilityenabled", magicIsAccessibilityEnabled, 0, u"function isAccessibilityEnabled: boolean"},
    TLibraryRoutine{u"isfullwebbrowser", magicIsFullWebbrowser, 0, u"function isFullWebbrowser: boolean"},
    TLibraryRoutine{u"leaveonlynumbers", magicLeaveOnlyNumbers, 1, u"function LeaveOnlyNumbers(s: string): string"},
};

// declarationBody does not search this table, so a count failure reported through failLibraryCount
// for one of these names shows the bare name without parameters. For withEngine entries the number
// must be kept in step with the declaration by hand: openFile has 2 because its optional params
// counts as well.
constexpr std::array kDeclaredRoutines = {
    TDeclaredRoutine{u"openUrl(s: string): boolean", &declared<&libraryOpenUrl>},
    TDeclaredRoutine{u"openFile(name: string; params: string=''): boolean", &withEngine<magicOpenFile, 2, varBoolean>},
    TDeclaredRoutine{u"getVersion(aFN: string): string", &declared<&libraryGetVersion>},
    TDeclaredRoutine{u"getBitDepth(aFN: string): byte", &declared<&libraryGetBitDepth>},
    TDeclaredRoutine{u"Beep()", &declared<&libraryBeep>},
    TDeclaredRoutine{u"RoomModeToStr(aRM: integer): String", &declared<&libraryRoomModeToStr>},
    TDeclaredRoutine{u"userRoleToStr(aUR: integer): String", &declared<&libraryUserRoleToStr>},
    TDeclaredRoutine{u"Drazo(): TMainInterf", &declared<&libraryMainScreen>},
    TDeclaredRoutine{u"main(): TMainInterf", &declared<&libraryMainScreen>},
    TDeclaredRoutine{u"getAuthorizationCode(): int64", &withEngine<magicGetAuthorizationCode, 0, varInt64>},
    TDeclaredRoutine{u"getMachineId(): int64", &declared<&libraryGetMachineId>},
    TDeclaredRoutine{u"getIPAddress(): String", &declared<&libraryGetIPAddress>},
    TDeclaredRoutine{u"ShowMessageErr(const txt: string)", &withEngine<magicShowMessageErr, 1, 0>},
    TDeclaredRoutine{u"ShowMessage(const txt: string)", &withEngine<magicShowMessage, 1, 0>},
};

// The declaration of the routine registered under name, without its first word.
QString declarationBody(QStringView name)
{
  // A linear search is enough, as in this file only the building of a failure message comes here.
  for (const TLibraryRoutine& routine : kLibraryRoutines) {
    if (name == routine.Name) {
      const QString declaration = QString::fromUtf16(routine.Declaration);
      // In "function lang(iso: string; ...", the first space is at index 8, so the text is kept
      // from index 9, "lang(iso: ...". With no space, indexOf gives -1 and the whole text is kept
      // from 0.
      return declaration.mid(declaration.indexOf(u' ') + 1);
    }
  }
  // An unknown name, or one in another case, is returned as it is, so the caller can still form
  // its message.
  return name.toString();
}

} // namespace

// A routine registered with -1 takes any number of arguments, so its lower bound has to be checked
// from inside the routine, before it reads the first argument. The comparison is left to args;
// only the bare name is passed on, not the declaration.
void requireLibraryArgs(const TMagicArgs& args, qint32 n, QStringView name)
{
  args.RequireAtLeast(n, name.toString());
}

// Declared noreturn, so args.Fail must leave by throwing; coming back from it would be undefined
// behaviour. Callers can rely on nothing after this call being run.
void failLibraryCount(const TMagicArgs& args, QStringView name)
{
  // The message brings its own word "function", which is why the declaration's first word is cut
  // off. For "pos" it reads "Parameter count mismatch for function Pos(const Substr, Str: string):
  // integer".
  args.Fail(u"Parameter count mismatch for function %1"_s.arg(declarationBody(name)));
}

// global is dereferenced without a check and must not be null. AppVersion must already hold its
// final value, because the version constants are built from it during this call.
void RegisterStandardLibrary(THtScriptParser* global)
{
  // Comes before the registrations, so no routine of these tables can be called from a script
  // before the generator is seeded.
  TScriptRandom::Randomize();
  for (const TLibraryConstant& constant : kLibraryConstants)
    global->RegisterConst(QString::fromUtf16(constant.Name), TVariant(QString::fromUtf16(constant.Text)));
  // The number and the text are both taken from AppVersion, so they cannot disagree. They stand
  // outside the constexpr table because the number is worked out when the library registers.
  global->RegisterConst(u"vynd_version_num"_s, TVariant(versionToNumber(AppVersion)));
  global->RegisterConst(u"vynd_version_str"_s, TVariant(AppVersion));
  // The returned entry is ignored here, so these routines keep the result type that registration
  // gives them; only withEngine sets one explicitly.
  for (const TLibraryRoutine& routine : kLibraryRoutines)
    global->RegisterMagicFunc(
        QString::fromUtf16(routine.Name), routine.Func, routine.Count, QString::fromUtf16(routine.Declaration));
  // The call goes through the entry's own pointer: declared hands the text on unchanged, while
  // withEngine first splits off the name and adds the keyword.
  for (const TDeclaredRoutine& routine : kDeclaredRoutines)
    routine.Register(*global, QString::fromUtf16(routine.Declaration));
}
