// The built-in groups of the io library, registered on the global engine in the order of
// scripter/all/ScriptLibrary.cpp.
#pragma once

class THtScriptGlobal;

void RegisterSysUtilsFiles(THtScriptGlobal& global); // BuiltinFiles.cpp: the file and folder routines
void RegisterIniFile(THtScriptGlobal& global);       // BuiltinFileClasses.cpp: TIniFile
void RegisterZipFile(THtScriptGlobal& global);       // BuiltinFileClasses.cpp: TZipFile
void RegisterIOUtils(THtScriptGlobal& global);       // BuiltinIOUtils.cpp: TFile, TPath, TDirectory
