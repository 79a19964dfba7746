// The standard library's routines, by theme: texts (LibraryTexts.cpp), arrays
// (LibraryArrays.cpp), dates (LibraryDates.cpp), screens and game data (LibraryScreens.cpp),
// system and shell facts (LibrarySystem.cpp). StandardLibrary.cpp registers them from one
// table.
#pragma once

#include "core/Variant.h"
#include "scripter/ScriptFunc.h"

#include <QString>

#include <functional>

class TMagicArgs;
class THtScriptParser;
class TObject;

// "Parameter count mismatch for function <declaration without its first word>" unless the
// call wrote at least n arguments: a routine never reads cells below its arguments, which
// belong to the calling expression. name is the registered name.
void requireLibraryArgs(const TMagicArgs& args, qint32 n, QStringView name);
[[noreturn]] void failLibraryCount(const TMagicArgs& args, QStringView name);

// Runs fn with the calling engine's lock let go, on the main thread: at once there, from a
// script's asynchronous routine through a synchronous call of the main loop. For the routines
// that wait for the user (message boxes), so that the script's other routines go on.
void runLettingGo(THtScriptParser* engine, const std::function<void()>& fn);

#define VYND_LIBRARY_MAGIC(name) void name(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)

// --- Texts ---
VYND_LIBRARY_MAGIC(magicExplode);
VYND_LIBRARY_MAGIC(magicExplodeV);
VYND_LIBRARY_MAGIC(magicImplode);
VYND_LIBRARY_MAGIC(magicImplodeV);
VYND_LIBRARY_MAGIC(magicUserName);
VYND_LIBRARY_MAGIC(magicCheckNickname);
VYND_LIBRARY_MAGIC(magicExtractFileName);
VYND_LIBRARY_MAGIC(magicGenderStr);
VYND_LIBRARY_MAGIC(magicGenderNum);
VYND_LIBRARY_MAGIC(magicWriteLog);
VYND_LIBRARY_MAGIC(magicDeBase64);
VYND_LIBRARY_MAGIC(magicEnBase64);
VYND_LIBRARY_MAGIC(magicEquals);
VYND_LIBRARY_MAGIC(magicBoolToByte);
VYND_LIBRARY_MAGIC(magicVarToStr);
VYND_LIBRARY_MAGIC(magicMd5);
VYND_LIBRARY_MAGIC(magicPos);
VYND_LIBRARY_MAGIC(magicPosEx);
VYND_LIBRARY_MAGIC(magicEncryptString);
VYND_LIBRARY_MAGIC(magicDecryptString);
VYND_LIBRARY_MAGIC(magicCopy);
VYND_LIBRARY_MAGIC(magicLowerCase);
VYND_LIBRARY_MAGIC(magicUpperCase);
VYND_LIBRARY_MAGIC(magicReplace);
VYND_LIBRARY_MAGIC(magicTrimCoinLeft);
VYND_LIBRARY_MAGIC(magicLeaveOnlyNumbers);

// --- Arrays ---
VYND_LIBRARY_MAGIC(magicArrayAdd);
VYND_LIBRARY_MAGIC(magicArrayInsert);
VYND_LIBRARY_MAGIC(magicArrayChange);
VYND_LIBRARY_MAGIC(magicArrayDelete);
VYND_LIBRARY_MAGIC(magicArrayClear);
VYND_LIBRARY_MAGIC(magicArrayShuffle);
VYND_LIBRARY_MAGIC(magicArrayIndexOf);
VYND_LIBRARY_MAGIC(magicArrayValueExists);

// --- Dates ---
VYND_LIBRARY_MAGIC(magicDecodeDate);
VYND_LIBRARY_MAGIC(magicDecodeTime);
VYND_LIBRARY_MAGIC(magicDateTimeToUnix);
VYND_LIBRARY_MAGIC(magicUnixToDateTime);

// --- Screens and game data ---
VYND_LIBRARY_MAGIC(magicLang);
VYND_LIBRARY_MAGIC(magicAddCustomExData);
VYND_LIBRARY_MAGIC(magicAddCardsExData);
VYND_LIBRARY_MAGIC(magicAddBoardExData);
VYND_LIBRARY_MAGIC(magicAddDiceExData);
VYND_LIBRARY_MAGIC(magicFindInterface);
VYND_LIBRARY_MAGIC(magicIsFullWebbrowser);

// --- System and shell facts ---
VYND_LIBRARY_MAGIC(magicSetEncodingUTF8);
VYND_LIBRARY_MAGIC(magicExtractResult);
VYND_LIBRARY_MAGIC(magicDeleteTempFile);
VYND_LIBRARY_MAGIC(magicCopyToClipboard);
VYND_LIBRARY_MAGIC(magicGetDevelopmentDirectories);
VYND_LIBRARY_MAGIC(magicIsAccessibilityEnabled);
VYND_LIBRARY_MAGIC(magicOpenFile);
VYND_LIBRARY_MAGIC(magicGetAuthorizationCode);
VYND_LIBRARY_MAGIC(magicShowMessageErr);
VYND_LIBRARY_MAGIC(magicShowMessage);

#undef VYND_LIBRARY_MAGIC

// The declared routines (their arguments converted by the interpreter).
bool libraryOpenUrl(const QString& s);
QString libraryGetVersion(const QString& fileName);
quint8 libraryGetBitDepth(const QString& fileName);
void libraryBeep();
QString libraryRoomModeToStr(qint32 mode);
QString libraryUserRoleToStr(qint32 role);
TObject* libraryMainScreen();
qint64 libraryGetMachineId();
QString libraryGetIPAddress();
