// Fuzz target of the main screen's push dispatcher: any text, handed to the service's entry or
// to the room controls' entry (the first byte's low bit), with Me and three fake rooms open: a
// game room with a chat panel (server id 17) knowing users 5 and 42, a user room (18) with the
// intercepts "poke" and "notification", and a chat room (19) without a chat panel. Nothing may
// escape the dispatcher, and the open screens stay as they were.
#include "screens/base/ScreenScripts.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/screens/main/MainScreenDesktop.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using screen_fakes::TFakeRoomScreen;

// Texts longer than this reach no new code, and only slow every run down.
constexpr size_t kMaxInput = 64 * 1024;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// The main screen with Me (5) and the members of the game room, made once; the rooms are
// opened for each input and closed after it, so that what one input did to them does not pile
// up.
struct TScene {
  screen_fakes::TMainScreenDesktop Desktop{5};
  std::vector<std::unique_ptr<TUser>> Members;

  TScene()
  {
    for (quint32 id : {5u, 42u}) {
      Members.push_back(std::make_unique<TUser>(false));
      Members.back()->SetID(id);
    }
  }
  void openRooms()
  {
    TMainInterf& main = *Desktop.Main;
    TFakeRoomScreen& game = screen_fakes::TMainScreenDesktop::room(main.startGameRoom(u"g"_s, 17));
    game.ChatPanel = true;
    for (const auto& member : Members)
      game.Members.insert(QString::number(member->ID()), member.get());
    screen_fakes::TMainScreenDesktop::room(main.startUserRoom(u"u"_s, 18)).Intercepts = {u"poke"_s, u"notification"_s};
    screen_fakes::TMainScreenDesktop::room(main.startChatRoom(u"c"_s, 19));
  }
  void closeRooms()
  {
    for (qint32 i = Desktop.OpenScreens.Count() - 1; i >= 1; --i)
      if (auto* room = dynamic_cast<TFakeRoomScreen*>(Desktop.OpenScreens.GetObject(i)))
        room->Close(true);
    Desktop.Platform.mainLoop().drain();
    screen_fakes::trace().clear();
  }
};

TScene& scene()
{
  static TScene* instance = [] {
    RegisterScriptLibrary(*GetScriptGlobal());
    RegisterScreenScripts(GetScriptGlobal());
    return new TScene(); // lives for the whole run
  }();
  return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0 || size > kMaxInput)
    return 0;
  TScene& s = scene();
  s.openRooms();
  require(s.Desktop.OpenScreens.Count() == 4);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  try {
    if (data[0] & 1)
      s.Desktop.Main->ProcessRoomNotifications(text);
    else
      s.Desktop.Main->ProcessServerPush(text);
  } catch (...) {
    std::abort();
  }
  require(s.Desktop.OpenScreens.Count() == 4 && s.Desktop.OpenScreens.GetObject(0) == s.Desktop.Main);
  s.closeRooms();
  require(s.Desktop.OpenScreens.Count() == 1);
  return 0;
}
