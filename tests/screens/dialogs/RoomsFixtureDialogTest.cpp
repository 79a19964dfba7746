// The fixture dialog "rooms" of the rooms' development folder (tests/rooms/data/dev), which the
// Orca test opens from the offline screen: each button speaks the name of its room and opens
// that room as a development room, loaded from the same folder; every fixture text has its
// English and its Russian form.
#include "appcore/TextManager.h"
#include "core/Dirs.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "screens/dialogs/CustomDev.h"
#include "screens/dialogs/DialogInterf.h"
#include "tests/TestRowName.h"
#include "tests/platform/HeadlessControlSearch.h"
#include "tests/rooms/RoomPackage.h"
#include "tests/screens/dialogs/ShippedEnglish.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace screen_test {
namespace {

using room_fixtures::fixtureDevFolder;
using screen_fakes::TFakeRoomScreen;

struct TButtonRow {
  const char* Name;
  // The button's component name, the name a screen reader speaks, and the room it opens, of
  // that kind.
  QString Button;
  QString Spoken;
  QString Room;
  TRoomKind Kind;
};

void PrintTo(const TButtonRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TButtonRow kButtonRows[] = {
    {"Lobby", u"rooms_lobby"_s, u"Open the lobby"_s, u"lobby"_s, TRoomKind::Custom},
    {"Demo", u"rooms_demo"_s, u"Open the demo room"_s, u"demo"_s, TRoomKind::Custom},
    {"ChatLobby", u"rooms_chat"_s, u"Open the chat lobby"_s, u"lobby"_s, TRoomKind::Chat},
};

class RoomsFixtureDialog : public MainInterfTest, public testing::WithParamInterface<TButtonRow> {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    fSavedDirs = Dirs;
    Dirs.Dev = fixtureDevFolder();
    fLang = std::make_unique<TShippedEnglish>(Conf);
    ASSERT_TRUE(fLang->Ready);
    auto* form = new TMirvoForm();
    fMain = new screen_fakes::TTestMainScreen(form, form->NativeWindow(), Window, Network);
    drain();
    for (const TRoomKind kind : {TRoomKind::Custom, TRoomKind::Chat})
      fMain->SetRoomFactory(kind, screen_fakes::fakeRoomFactory(kind));
    trace().clear();
  }
  void TearDown() override
  {
    closeAll();
    fLang.reset();
    Dirs = fSavedDirs;
    MainInterfTest::TearDown();
  }

  // The open room screen, or nullptr.
  static TFakeRoomScreen* openRoom()
  {
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TFakeRoomScreen*>(InterfaceList->GetObject(i)); room && !room->Destroyed())
        return room;
    return nullptr;
  }
  static QStringList linesOf(const std::optional<QString>& text) { return splitTextLines(text.value_or(QString())); }
  static QString textOf(TGuiInterf& screen, const QString& name)
  {
    const TResourceModeOff off(screen.Text());
    return screen.Text().Exists(name) ? screen.Text().GetItems(name)->Text() : QString();
  }

  screen_fakes::TTestMainScreen* fMain = nullptr;

private:
  TDirs fSavedDirs;
  std::unique_ptr<TShippedEnglish> fLang;
};

TEST_P(RoomsFixtureDialog, TheButtonIsNamedAndOpensItsDevelopmentRoom)
{
  const TButtonRow& row = GetParam();
  auto* dialog = dynamic_cast<TDialogInterf*>(fMain->startDialog(u"@rooms"_s, {}, -1));
  ASSERT_NE(dialog, nullptr);
  drain();
  ASSERT_EQ(dialog->ICS(), TInterfaceCreationState::icsDone);
  // The window's title is the translated key the script set.
  EXPECT_EQ(dialog->GetTitle(), u"rooms_title"_s);
  EXPECT_EQ(static_cast<THeadlessNativeControl&>(dialog->ScreenForm()->NativeWindow()).text(), u"Rooms"_s);
  EXPECT_EQ(dialogs().messages().size(), 0u) << "no script error";

  THeadlessNativeControl* button =
      findHeadlessControl(static_cast<THeadlessNativeControl&>(dialog->ScreenForm()->NativeWindow()), row.Button);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), row.Spoken);
  button->nativeClick();
  drain();

  // The room opens as the development instance that manages it, its texts from the folder.
  TFakeRoomScreen* room = openRoom();
  ASSERT_NE(room, nullptr) << trace().join(u'\n').toStdString();
  EXPECT_EQ(room->Kind, row.Kind);
  EXPECT_EQ(room->Start.Name, u'@' + row.Room);
  EXPECT_EQ(room->Start.ServerId, 0u);
  EXPECT_TRUE(room->Development);
  const QString folder = fixtureDevFolder() + u'/' + screen_fakes::roomKindText(row.Kind) + u'/' + row.Room;
  EXPECT_EQ(linesOf(textOf(*room, u"interface.pas"_s)),
            linesOf(TCustomDev::readDevFile(folder + u"/source/interface.pas"_s)));
  EXPECT_EQ(linesOf(textOf(*room, u"lng"_s)), linesOf(TCustomDev::readDevFile(folder + u"/language/en.lng"_s)));
}

INSTANTIATE_TEST_SUITE_P(Buttons,
                         RoomsFixtureDialog,
                         testing::ValuesIn(kButtonRows),
                         test_rows::TNameFrom<&TButtonRow::Name>());

// The keys of a language file, each with a text.
QStringList languageKeys(const QString& path)
{
  QStringList keys;
  const std::optional<QString> text = TCustomDev::readDevFile(path);
  for (const QString& line : splitTextLines(text.value_or(QString()))) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq > 0 && !line.mid(eq + 1).trimmed().isEmpty())
      keys << line.left(eq).trimmed();
  }
  keys.sort();
  return keys;
}

TEST(RoomsFixtureLanguages, EveryEnglishTextHasItsRussianForm)
{
  QDirIterator files(fixtureDevFolder(), {u"en.lng"_s}, QDir::Files, QDirIterator::Subdirectories);
  qsizetype checked = 0;
  while (files.hasNext()) {
    const QString english = files.next();
    const QString russian = QFileInfo(english).path() + u"/ru.lng"_s;
    EXPECT_FALSE(languageKeys(english).isEmpty()) << english.toStdString();
    EXPECT_EQ(languageKeys(russian), languageKeys(english)) << russian.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 3) << "the lobby, the demo room and the dialog";
}

} // namespace
} // namespace screen_test
