// Registers the built-in library on the global engine once, before the first test of the
// test program runs, as the program does at its start. Every test program that runs scripts
// compiles this file in.
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"

#include <gtest/gtest.h>

namespace {

class TScriptLibraryEnvironment : public ::testing::Environment {
public:
  void SetUp() override { RegisterScriptLibrary(*GetScriptGlobal()); }
};

// GoogleTest owns the environment.
[[maybe_unused]] ::testing::Environment* const gScriptLibrary =
    ::testing::AddGlobalTestEnvironment(new TScriptLibraryEnvironment);

} // namespace
