// TLuaAnchor: the two sides of a benchmark paired with Lua 5.4, our engine and a Lua state,
// each over the same routines, and the loops that time one call of a routine per iteration.
#pragma once

#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibraryOrder.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <QString>

#include <cstdio>
#include <functional>
#include <memory>

class TLuaAnchor {
public:
  // Our engine over ours (setUp runs before its main block), Lua's state over lua.
  void Open(const char16_t* ours, const char* lua, const std::function<void(THtScriptParser&)>& setUp = {})
  {
    // Our engine's groups and standard library, as Lua's standard libraries below; without io
    // and web, so that the interpreter's benchmarks link none of their outside libraries.
    static const bool registered = [] {
      RegisterScriptGroups<TScriptLibraryParts::Standard>(*GetScriptGlobal());
      return true;
    }();
    (void)registered;
    fEngine = std::make_unique<THtScriptParser>(QString::fromUtf16(ours));
    if (setUp)
      setUp(*fEngine);
    fEngine->Run();
    fLua = luaL_newstate();
    luaL_openlibs(fLua);
    if (luaL_dostring(fLua, lua) != LUA_OK)
      std::fprintf(stderr, "lua: %s\n", lua_tostring(fLua, -1));
  }

  void Close()
  {
    fEngine.reset();
    if (fLua)
      lua_close(fLua);
    fLua = nullptr;
  }

  lua_State* Lua() const noexcept { return fLua; }

  // One call of our routine with argument per iteration.
  void RunOurs(benchmark::State& state, const QString& routine, int argument)
  {
    for (auto _ : state)
      benchmark::DoNotOptimize(fEngine->RunFunction(routine, {TVariant(qint32(argument))}));
  }

  // One call of Lua's routine with argument per iteration.
  void RunLua(benchmark::State& state, const char* routine, int argument)
  {
    for (auto _ : state) {
      lua_getglobal(fLua, routine);
      lua_pushinteger(fLua, argument);
      if (lua_pcall(fLua, 1, 1, 0) != LUA_OK)
        state.SkipWithError(lua_tostring(fLua, -1));
      benchmark::DoNotOptimize(lua_tointeger(fLua, -1));
      lua_pop(fLua, 1);
    }
  }

private:
  std::unique_ptr<THtScriptParser> fEngine;
  lua_State* fLua = nullptr;
};
