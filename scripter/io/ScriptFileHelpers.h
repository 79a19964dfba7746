// TFile, TPath and TDirectory: the file-system helpers scripts call on the class name
// (TFile.Exists(...)). No script makes objects of them. Every path passes the path gate; the
// members are those of the run-time library's helpers that mean something on Linux.
#pragma once

#include "core/Object.h"
#include "scripter/ScriptClassInfo.h"

class TFile : public TObject {
public:
  static const TClassInfo& ScriptClassInfo();
};

class TPath : public TObject {
public:
  static const TClassInfo& ScriptClassInfo();
};

class TDirectory : public TObject {
public:
  // Where GetFiles, GetDirectories and GetFileSystemEntries look. ORDER TSEARCHOPTION
  enum class TSearchOption : qint32 { soTopDirectoryOnly, soAllDirectories };
  static const TClassInfo& ScriptClassInfo();
};
