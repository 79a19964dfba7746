// TParamScriptData, what scripts attach to one parameter: the routines bound to its events
// and to onFormatValue, and the list of its enum names they read. The parameter owns it.
//
// The parameter's own events call the script slots through bridges that chain to the native
// handler they replaced: a script binding overrides the native handler, clearing it brings
// the native one back. An engine clears, when it goes, every slot it bound, so a routine of a
// closed screen never runs.
#pragma once

#include "config/ConfigLinks.h"
#include "scripter/EventAdapters.h"

#include <memory>

class TConfigParam;
class TStringList;

class TParamScriptData : public IConfigParamScriptData {
public:
  TParamScriptData();
  ~TParamScriptData() override;

  // The parameter's data, made on first need; the bridges the parameter lacks are installed.
  static TParamScriptData& of(TConfigParam& param);
  // The data when made; nullptr otherwise.
  static TParamScriptData* find(const TConfigParam& param);
  // Whether the parameter's change query decides anything: a native handler, or the scripts'
  // bridge with a routine bound or a native handler beneath it (a bridge over nothing, made
  // when a script touched the parameter, does not count).
  static bool hasChangeQuery(const TConfigParam& param);

  // The routine bound to onFormatValue while it and its engine live.
  TScriptFunc* formatter() const { return FormatValue.Func(); }
  void setFormatter(TConfigParam& param, TScriptFunc* func);

  // A list of the parameter's enum names as they are now (scripts may change the copy).
  TStringList* enumList(const QStringList& names);

  TNotifyEvent OnChanged;
  TNotifyEvent OnChangeQuery;
  TNotifyEvent OnVisualization;
  TScriptEventSlot FormatValue;

private:
  void installBridges(TConfigParam& param);

  // The bridge of OnChangeQuery was installed over a native handler.
  bool fChangeQueryOverNative = false;
  std::unique_ptr<TStringList> fEnumList;
  quint64 fEnumListSerial = 0;
};
