// The room framework's test harness: the headless desktop with its virtual main loop as the
// scripts' loop, the program's script registrations up to the rooms (once per program), and a
// recording room host (FakeRoomHost.h).
#pragma once

#include "appcore/AppCoreScripts.h"
#include "net/NetScripts.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomScripts.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/QStringPrinter.h"
#include "tests/rooms/FakeRoomHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace room_test {

using namespace Qt::StringLiterals;
using room_fakes::TFakeRoomHost;

class TRoomFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    fPlatform = std::make_unique<THeadlessGuiPlatform>();
    SetScriptMainLoop(&fPlatform->mainLoop());
    static const bool registered = [] {
      THtScriptParser* global = GetScriptGlobal();
      RegisterAppCoreScripts(global);
      RegisterNetScripts(global);
      RegisterRoomScripts(global);
      return true;
    }();
    (void)registered;
  }

  void TearDown() override
  {
    SetScriptMainLoop(nullptr);
    fPlatform.reset();
  }

  TVirtualMainLoop& loop() { return fPlatform->mainLoop(); }
  // Runs what is due on the loop now.
  void drain() { loop().drain(); }

  std::unique_ptr<THeadlessGuiPlatform> fPlatform;
};

} // namespace room_test
