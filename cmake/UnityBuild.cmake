# Unity builds: each target compiles its sources in batches, one compiler run per batch of
# CMAKE_UNITY_BUILD_BATCH_SIZE files (CMake's default, 8) included one after another. Most
# of a source's compile time goes to the headers it includes and to the inline functions and
# templates of those headers, which each run parses and generates once for the whole batch
# instead of once per file: the whole tree builds in well under half the processor time.
# On by default in every build (so that the code a test run checks is compiled as the
# program that ships is); -DCMAKE_UNITY_BUILD=OFF builds file by file, which rebuilds less
# after an edit.
#
# A batch is one translation unit, so the file-local names of its sources (anonymous
# namespaces, `using` aliases, `using namespace`) meet. The sources below define such names
# that another source of their target defines too, or that would change which overload
# another source calls, and compile on their own (vynd_unity_sources in cmake/Vynd.cmake):
# chiefly the script bindings, which each name their class `C` and its accessors `self`,
# `readCaption`, ... A new source that clashes so fails to compile in a batch; rename its
# file-local names, or list it here.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()

set(VYND_COMPILE_ALONE
  app/SingleInstance.cpp
  appcore/ConfigSectionScripts.cpp
  bench/DispatchBench.cpp
  core/FormatFloat.cpp
  core/FormatText.cpp
  core/VariantConvert.cpp
  cross_controls/base/Control.cpp
  cross_controls/base/CustomControl.cpp
  cross_controls/forms/ArrivalText.cpp
  cross_controls/forms/ContainerScripts.cpp
  cross_controls/forms/MirvoForm.cpp
  cross_controls/forms/Panel.cpp
  cross_controls/forms/ScrollBox.cpp
  cross_controls/leaves/Button.cpp
  cross_controls/leaves/CheckBox.cpp
  cross_controls/leaves/DateEdit.cpp
  cross_controls/leaves/Image.cpp
  cross_controls/leaves/Label.cpp
  cross_controls/leaves/PaintBox.cpp
  cross_controls/leaves/ShortCutEdit.cpp
  cross_controls/leaves/TextEdit.cpp
  cross_controls/leaves/TrackBar.cpp
  cross_controls/lists/ComboBox.cpp
  cross_controls/lists/ListBox.cpp
  cross_controls/lists/ListViewScripts.cpp
  cross_controls/menus/CustomMenu.cpp
  cross_controls/menus/CustomMenuItem.cpp
  cross_controls/menus/MenuItem.cpp
  cross_controls/menus/MenuItemList.cpp
  cross_controls/menus/PopupMenu.cpp
  cross_controls/settings/ConfigPanelControls.cpp
  cross_controls/web/WebBrowser.cpp
  cross_controls/web/WebBrowserLoader.cpp
  games/CardTableLayoutHook.cpp
  games/CustomExDrawPicture.cpp
  games/CustomExPanel.cpp
  games/CustomExScripts.cpp
  games/ExDataWords.cpp
  games/GameLobby.cpp
  games/GameOver.cpp
  games/GameRoomConfig.cpp
  games/GameRoomConfigScripts.cpp
  games/GameRoomCtrlScripts.cpp
  games/GameRoomCtrlStart.cpp
  games/GameRoomCtrlSteps.cpp
  games/GameRoomFactory.cpp
  games/GameRoomInterfScripts.cpp
  games/GameRoomPlayers.cpp
  games/GameRoomProgram.cpp
  games/GameRoomReactions.cpp
  games/GameRoomRoles.cpp
  games/GameRoomRules.cpp
  games/GameRoomStart.cpp
  games/GameRoomSynch.cpp
  games/GameRoomTimers.cpp
  games/GameScripts.cpp
  games/GameStatusLine.cpp
  games/Player.cpp
  games/boards/BoardExPanel.cpp
  games/boards/Square.cpp
  games/cards/CardsExDataItem.cpp
  net/UserScripts.cpp
  net/XmlDom.cpp
  net/XmppMessages.cpp
  net/XmppPresence.cpp
  platform/qt/QtPicture.cpp
  platform/qt/QtScrollBox.cpp
  platform/qt/ScreenReaderStatus.cpp
  platform/qt/audio/SndFileLibrary.cpp
  rooms/NotificationIntercept.cpp
  rooms/RoomConfigScripts.cpp
  rooms/RoomControlScripts.cpp
  rooms/RoomInterfMenus.cpp
  rooms/RoomInterfScripts.cpp
  rooms/RoomInterfSynch.cpp
  rooms/RoomSynch.cpp
  rooms/UserRoomConfig.cpp
  rooms/UserRoomScripts.cpp
  rooms/VoiceKeys.cpp
  screens/base/CustomInterfRun.cpp
  screens/dialogs/CustomDev.cpp
  screens/dialogs/DialogDev.cpp
  screens/dialogs/DialogInterf.cpp
  screens/dialogs/RoomDev.cpp
  screens/gui/GuiInterfPublished.cpp
  screens/gui/GuiInterfScripts.cpp
  screens/gui/ScreenDownload.cpp
  screens/gui/ScreenFileNames.cpp
  screens/gui/ScreenOpenFile.cpp
  screens/library/LibraryArrays.cpp
  screens/library/LibraryDates.cpp
  screens/library/LibraryScreens.cpp
  screens/library/LibrarySystem.cpp
  screens/library/LibraryTexts.cpp
  screens/library/StandardLibrary.cpp
  screens/main/MainInterfHandler.cpp
  screens/main/MainInterfNetwork.cpp
  screens/main/MainInterfPushes.cpp
  screens/main/MainInterfScripts.cpp
  screens/main/MainInterfStatus.cpp
  screens/main/RoomScreen.cpp
  scripter/io/ScriptFileHelpers.cpp
  scripter/lib/BuiltinSystem.cpp
  tests/app/DamagedFilesTest.cpp
  tests/app/MenuHotKeyGuiTest.cpp
  tests/config/SettingsFileTest.cpp
  tests/config/TermReaderDifferentialTest.cpp
  tests/config/TermTextTest.cpp
  tests/core/DirsTest.cpp
  tests/core/FileReadTest.cpp
  tests/core/FileWriteTest.cpp
  tests/core/TypeCastTest.cpp
  tests/core/VariantUtilsTest.cpp
  tests/cross_controls/forms/ContainerScriptTest.cpp
  tests/cross_controls/forms/ContainerTest.cpp
  tests/cross_controls/lists/ListControlsQtTest.cpp
  tests/e2e/OrcaBoardGameTest.cpp
  tests/e2e/OrcaCardGameTest.cpp
  tests/e2e/OrcaChessGameTest.cpp
  tests/e2e/OrcaDiceGameTest.cpp
  tests/e2e/OrcaNim21ResumeTest.cpp
  tests/games/GameMenusTest.cpp
  tests/games/GameRoomRulesTest.cpp
  tests/games/boards/BoardScriptTest.cpp
  tests/games/chess/ChessSearchTest.cpp
  tests/games/dice/DiceFacesTest.cpp
  tests/games/dice/DiceScriptTest.cpp
  tests/media/PainterTest.cpp
  tests/media/SoundStoreTest.cpp
  tests/media/SpeechDispatcherTest.cpp
  tests/net/FriendListProsodyTest.cpp
  tests/net/LinkLossProsodyTest.cpp
  tests/net/SignInProsodyTest.cpp
  tests/platform/QtPictureTest.cpp
  tests/rooms/ChatPanelFriendsTest.cpp
  tests/rooms/RoomConfigTest.cpp
  tests/rooms/RoomControlTest.cpp
  tests/rooms/RoomHarnessTest.cpp
  tests/rooms/RoomInterfSynchTest.cpp
  tests/rooms/RoomNotificationsTest.cpp
  tests/rooms/RoomProgramTest.cpp
  tests/rooms/RoomStateTextTest.cpp
  tests/rooms/RoomSynchTest.cpp
  tests/rooms/voice/ChatRoomVoiceChunksTest.cpp
  tests/scripter/EventAdaptersTest.cpp
  tests/scripter/ExpressionEvalTest.cpp
  tests/scripter/ExpressionParserTest.cpp
  tests/scripter/FirstUseRegistrationTest.cpp
  tests/scripter/FunctionBuilderTest.cpp
  tests/scripter/MemberDispatchTest.cpp
  tests/scripter/PathGateTest.cpp
  tests/scripter/ReservedWordsTest.cpp
  tests/scripter/ResultCapTest.cpp
  tests/scripter/ScriptTokenizerTest.cpp
  tests/scripter/ScriptUnitTest.cpp
)
