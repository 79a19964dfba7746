// The development loaders of any screen and of dialogs on copies of data/dev: their folders,
// what Load puts into the screen, the file encodings and failures, title and description, the
// dialog's default script, and the client links.
#include "tests/screens/dialogs/DevLoaderFixture.h"

#include "core/FileRead.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/AudioManager.h"
#include "media/ImageManager.h"
#include "screens/dialogs/DialogDev.h"
#include "tests/TestRowName.h"

#include <sys/stat.h>

#include <algorithm>

namespace screen_test {
namespace {

using DevLoaderTest = TDevLoaderFixture;

// --- Folders ---

struct TFolderRow {
  const char* Name;
  // A factory rather than a loader, because the rows are built when the tests are registered,
  // before a screen or the test's development folder exists.
  std::function<std::unique_ptr<TCustomDev>(TGuiInterf*)> Make;
  const char* Root; // under the development folder
};

// googletest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the bytes of the struct.
void PrintTo(const TFolderRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DevLoaderFolders : public TDevLoaderFixture, public testing::WithParamInterface<TFolderRow> {};

TEST_P(DevLoaderFolders, FollowKindAndNameUnderTheFolderOfConstruction)
{
  // Copied before Dirs.Dev is replaced below, as the expected paths must come from the folder that
  // was current at construction.
  const QString dev = Dirs.Dev;
  TDevScreen* screen = devScreen();
  // The test owns this loader and does not hand it to the screen, so it is destroyed at the end of
  // the body, ahead of closeAll() in TearDown.
  const std::unique_ptr<TCustomDev> loader = GetParam().Make(screen);
  // A later change of the development folder moves only loaders made after it.
  Dirs.Dev = path(u"elsewhere"_s);
  // For the "Dialog" row this gives <dev>/dlgs/plain: the factory passes only "plain", and the
  // loader's kind adds "dlgs".
  const QString root = dev + u'/' + QString::fromUtf8(GetParam().Root);
  EXPECT_EQ(loader->RootPath(), root);
  EXPECT_EQ(loader->SourcePath(), root + u"/source"_s);
  EXPECT_EQ(loader->LanguagePath(), root + u"/language"_s);
  EXPECT_EQ(loader->contentPath(), root + u"/content"_s);
  EXPECT_EQ(loader->Interf(), screen);
  EXPECT_EQ(loader->Server(), nullptr);
  EXPECT_TRUE(loader->Clients().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    DevLoaderFolders,
    testing::Values(
        TFolderRow{"AnyScreen", [](TGuiInterf* s) { return std::make_unique<TCustomDev>(s, u"base"_s); }, "base"},
        TFolderRow{"Dialog", [](TGuiInterf* s) { return std::make_unique<TDialogDev>(s, u"plain"_s); }, "dlgs/plain"}),
    test_rows::TNameFrom<&TFolderRow::Name>());

TEST_F(DevLoaderTest, RefusesANameThatIsNoFileName)
{
  // The name becomes a folder in the loader's path, so the constructor itself throws on a step
  // upwards, a separator, a leading dot and an empty name.
  TDevScreen* screen = devScreen();
  for (const QString& name : {u"../x"_s, u"a/b"_s, u".x"_s, u""_s})
    EXPECT_THROW(TDialogDev(screen, name), Exception) << name.toStdString();
}

// --- Load ---

TEST_F(DevLoaderTest, LoadPutsTheFilesOfSourceIntoTheStoreAndPointsTheStoresAtContent)
{
  TDevScreen* screen = devScreen();
  // Put in before Load so that its absence from the names below shows that Load empties the store
  // first and does not merge into it.
  putText(*screen, u"old.pas"_s, u"print('old');"_s);
  auto* loader = screen->SetDev(std::make_unique<TCustomDev>(screen, u"base"_s));
  loader->Load();

  // The files directly in source, by their lower-cased names; subfolders are no texts here.
  QStringList names = screen->Text().GetNamesByPrefix(QString());
  // Sorted so that the comparison does not depend on the order in which the store gives its names.
  names.sort();
  EXPECT_EQ(names.join(u' '), u"main.pas settings.ini utf16be.txt utf16le.txt utf8bom.txt"_s);
  EXPECT_EQ(storedText(*screen, u"main.pas"_s), u"print('main');\r\nprint('second line');\r\n"_s);
  EXPECT_EQ(storedText(*screen, u"settings.ini"_s), u"[window]\r\nwidth=300\r\n"_s);
  // Checked after the storedText calls, which switch the mode off for their reading, so it holds
  // both that Load turned it on and that it came back.
  EXPECT_TRUE(screen->Text().resourceMode());
  // Nothing of a development screen goes through the caches.
  EXPECT_FALSE(screen->GetdataCacheEnabled());
  EXPECT_FALSE(screen->InterfCacheEnabled);
  EXPECT_EQ(screen->Audio().SndDir(), Dirs.Dev + u"/base/content/snd"_s);
  EXPECT_EQ(screen->Image().ImgDir(), Dirs.Dev + u"/base/content/img"_s);
}

TEST_F(DevLoaderTest, LoadLeavesTheImageFolderWithoutAnImageFolderInContent)
{
  TDevScreen* screen = devScreen();
  // Taken from the same screen before Load, so the test needs no knowledge of the default image
  // folder.
  const QString before = screen->Image().ImgDir();
  screen->SetDev(std::make_unique<TDialogDev>(screen, u"plain"_s))->Load();
  EXPECT_EQ(screen->Image().ImgDir(), before);
  // The sound folder is set all the same: of the two, just the image folder depends on what
  // content holds.
  EXPECT_EQ(screen->Audio().SndDir(), Dirs.Dev + u"/dlgs/plain/content/snd"_s);
}

struct TEncodingRow {
  const char* Name;
  // The file's lower-cased name, under which Load stores it.
  const char* Text;     // the store's text
  const char* Expected; // its lines, UTF-8
};

void PrintTo(const TEncodingRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DevLoaderEncodings : public TDevLoaderFixture, public testing::WithParamInterface<TEncodingRow> {};

TEST_P(DevLoaderEncodings, ReadTheTextTheFileHolds)
{
  // Each row loads the whole "base" folder and then looks at one text, so the files of the other
  // encodings are read in the same Load.
  TDevScreen* screen = devScreen();
  screen->SetDev(std::make_unique<TCustomDev>(screen, u"base"_s))->Load();
  EXPECT_EQ(storedText(*screen, QString::fromUtf8(GetParam().Text)).toStdString(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    DevLoaderEncodings,
    testing::Values(TEncodingRow{"Utf8", "main.pas", "print('main');\r\nprint('second line');\r\n"},
                    TEncodingRow{"Utf8WithSignature", "utf8bom.txt", "Köln\r\nZürich\r\n"},
                    TEncodingRow{"Utf16LittleEndian", "utf16le.txt", "Köln\r\n東京\r\n"},
                    TEncodingRow{"Utf16BigEndian", "utf16be.txt", "Köln\r\n東京\r\n"}),
    test_rows::TNameFrom<&TEncodingRow::Name>());

TEST_F(DevLoaderTest, MissingFoldersLoadNothingAndRaiseNothing)
{
  TDevScreen* screen = devScreen();
  // A plain TCustomDev adds no script of its own, so the store stays empty here; a TDialogDev
  // would put in its default main.pas.
  auto* loader = screen->SetDev(std::make_unique<TCustomDev>(screen, u"absent"_s));
  EXPECT_NO_THROW(loader->Load());
  EXPECT_TRUE(screen->Text().GetNamesByPrefix(QString()).isEmpty());
  // The screen is switched to resource mode even when there was nothing to load.
  EXPECT_TRUE(screen->Text().resourceMode());
}

// A file that exists but cannot be read, made in the test's copy.
struct TBrokenRow {
  const char* Name;
  // Receives the full path of b.pas and creates the unreadable entry there. An ASSERT that fails
  // inside it leaves only the lambda, and the test body goes on.
  std::function<void(const QString& path)> Make;
  TFileReadFailure Failure;
};

void PrintTo(const TBrokenRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DevLoaderBrokenFiles : public TDevLoaderFixture, public testing::WithParamInterface<TBrokenRow> {};

// The broken entry is b.pas, between two good files. Load reads by name and stops at the first
// error, so a.pas is already stored and c.pas is not reached.
TEST_P(DevLoaderBrokenFiles, RaiseTheFileErrorAndKeepTheTextsBefore)
{
  const QString source = Dirs.Dev + u"/broken/source"_s;
  ASSERT_TRUE(QDir().mkpath(source));
  // This path is relative to the test's own folder and names the same directory as source above.
  write(u"dev/broken/source/a.pas"_s, "print('a');");
  write(u"dev/broken/source/c.pas"_s, "print('c');");
  GetParam().Make(source + u"/b.pas"_s);
  TDevScreen* screen = devScreen();
  auto* loader = screen->SetDev(std::make_unique<TCustomDev>(screen, u"broken"_s));
  try {
    loader->Load();
    // Records the failure without leaving the test, so the checks after the handler still run. An
    // exception of another type is not caught here and fails the test by itself.
    ADD_FAILURE() << "no error";
  } catch (const EFileReadError& e) {
    EXPECT_EQ(e.path(), source + u"/b.pas"_s);
    EXPECT_EQ(e.failure(), GetParam().Failure);
  }
  // The file was written without a line break; the stored lines come back with CR LF after each,
  // the last one included.
  EXPECT_EQ(storedText(*screen, u"a.pas"_s), u"print('a');\r\n"_s);
  EXPECT_EQ(storedText(*screen, u"c.pas"_s), u"<none>"_s);
  // The mode must be on after a failed Load too, although the error left it halfway through the
  // files.
  EXPECT_TRUE(screen->Text().resourceMode());
}

// The link points at a.pas, a readable regular file, so its row shows that the link itself is
// refused and not its target. Opening a FIFO for reading normally waits for a writer, so its kind
// has to be known before a plain open.
INSTANTIATE_TEST_SUITE_P(
    Kinds,
    DevLoaderBrokenFiles,
    testing::Values(TBrokenRow{"Fifo",
                               [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
                               TFileReadFailure::NotRegular},
                    TBrokenRow{"SymbolicLink",
                               [](const QString& p) { ASSERT_TRUE(QFile::link(QFileInfo(p).path() + u"/a.pas"_s, p)); },
                               TFileReadFailure::NotRegular},
                    TBrokenRow{"OverTheCap",
                               [](const QString& p) {
                                 QFile file(p);
                                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                 // One byte over the limit, the smallest size that must be
                                 // refused. Growing the file with resize saves writing that much
                                 // data.
                                 ASSERT_TRUE(file.resize(TCustomDev::kMaxFileSize + 1)); // sparse
                               },
                               TFileReadFailure::TooLarge}),
    test_rows::TNameFrom<&TBrokenRow::Name>());

// --- Title and description ---

struct TTitleRow {
  const char* Name;
  const char* Folder; // a loader of no kind over it
  const char* Title;
  const char* Description;
};

void PrintTo(const TTitleRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DevLoaderTitles : public TDevLoaderFixture, public testing::WithParamInterface<TTitleRow> {};

TEST_P(DevLoaderTitles, AreTheTrimmedFilesOrTheirDefaults)
{
  TDevScreen* screen = devScreen();
  // Load is not called: title and description are read from the folder on request, and a const
  // loader is enough for it.
  const TCustomDev loader(screen, QString::fromUtf8(GetParam().Folder));
  // Without a title file the loader's name stands in, so "absent" gives the title "absent", while
  // the description falls back to an empty string.
  EXPECT_EQ(loader.GetTitle().toStdString(), GetParam().Title);
  EXPECT_EQ(loader.GetDescription().toStdString(), GetParam().Description);
}

INSTANTIATE_TEST_SUITE_P(Folders,
                         DevLoaderTitles,
                         testing::Values(
                             // title.dev with blanks around and a line break; description.dev in UTF-16 with a tab.
                             TTitleRow{"BlanksAndBreaksTrimmed", "base", "Base screen", "Base description"},
                             TTitleRow{"NoFilesGiveTheNameAndNothing", "absent", "absent", ""}),
                         test_rows::TNameFrom<&TTitleRow::Name>());

// --- Dialogs ---

TEST_F(DevLoaderTest, DialogWithoutMainGetsExactlyTheDefaultScript)
{
  TDevScreen* screen = devScreen();
  screen->SetDev(std::make_unique<TDialogDev>(screen, u"plain"_s))->Load();
  // The folder's name goes into the script as the key of the language text: "plain" becomes
  // lang.plain, which the folder's language file has to define.
  EXPECT_EQ(storedText(*screen, u"main.pas"_s),
            u"self.title := lang.plain; self.menu.addItem('close','esc',true).onClick := procedure(sender) begin "
            u"self.close(); end;\r\n"_s);
  EXPECT_TRUE(screen->Text().resourceMode());
}

TEST_F(DevLoaderTest, DialogWithMainKeepsIt)
{
  TDevScreen* screen = devScreen();
  // The default script is only a substitute, so a main.pas from source must come through Load
  // unchanged.
  screen->SetDev(std::make_unique<TDialogDev>(screen, u"own"_s))->Load();
  EXPECT_EQ(storedText(*screen, u"main.pas"_s), u"self.title := 'Own';\r\n"_s);
}

struct TLanguageRow {
  const char* Name;
  const char* Language;
  const char* Folder;
  // The text is stored as "lng" whatever the language, so scripts need not know which file it came
  // from.
  const char* Lng; // "<none>": no "lng" text
};

void PrintTo(const TLanguageRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DevLoaderLanguages : public TDevLoaderFixture, public testing::WithParamInterface<TLanguageRow> {};

TEST_P(DevLoaderLanguages, LoadTheFileOfTheCurrentLanguageOnly)
{
  // The language must be chosen before Load, which picks the file by the language current at that
  // moment. ASSERT stops the test here, as the later check would mean nothing in another language.
  ASSERT_TRUE(useLanguage(QString::fromUtf8(GetParam().Language)));
  TDevScreen* screen = devScreen();
  screen->SetDev(std::make_unique<TDialogDev>(screen, QString::fromUtf8(GetParam().Folder)))->Load();
  EXPECT_EQ(storedText(*screen, u"lng"_s).toStdString(), GetParam().Lng);
}

INSTANTIATE_TEST_SUITE_P(Files,
                         DevLoaderLanguages,
                         testing::Values(TLanguageRow{"English", "en", "plain", "plain=Plain dialog\r\n"},
                                         TLanguageRow{"Russian", "ru", "plain", "plain=Простой\r\n"},
                                         TLanguageRow{"NoFileOfTheLanguage", "ru", "own", "<none>"}),
                         test_rows::TNameFrom<&TLanguageRow::Name>());

TEST_F(DevLoaderTest, DefaultScriptShowsTheTranslatedNameAndClosesByItsItem)
{
  // The loader is given by SetDev below; the "@" in the id only makes it look like that of a
  // development dialog.
  TDevScreen* screen = devScreen(u"dlgs_@plain"_s);
  screen->SetDev(std::make_unique<TDialogDev>(screen, u"plain"_s))->Load();
  // The script can close the screen, which then frees itself, so a live reference is taken before
  // the start and checked before the pointer is used again.
  const TLiveRef<TDevScreen> live(screen);
  screen->Start(u"main"_s, TVariantDynArray());
  drain();
  EXPECT_EQ(scriptOutcome().Error, QString());
  ASSERT_NE(live.get(), nullptr);
  // The whole path at work: the fixture makes English current, Load stores "plain=Plain dialog" as
  // "lng", and the default script assigns lang.plain to the title.
  EXPECT_EQ(screen->GetTitle(), u"Plain dialog"_s);
  TMenuItemList* items = screen->ScreenMenuItems();
  TMenuItem* close = nullptr;
  for (int i = 0; i < items->Count(); ++i)
    if (items->Item(i)->Name() == u"close"_s)
      close = dynamic_cast<TMenuItem*>(items->Item(i));
  // On failure the message gives the number of items, which tells an empty menu from one without a
  // "close" item.
  ASSERT_NE(close, nullptr) << items->Count();
  EXPECT_EQ(close->ShortCut(), u"esc"_s);
  // The click runs the script's onClick, which calls self.close(); drain then lets the closing
  // finish before the list is checked.
  close->click();
  drain();
  EXPECT_FALSE(listed(screen));
}

// --- Client links ---

TEST_F(DevLoaderTest, AddClientLinksBothEndsAndStartsTheClient)
{
  TDevScreen* managing = devScreen(u"rcus_a"_s);
  TDevScreen* client = devScreen(u"rcus_b"_s);
  auto* server = managing->SetDev(std::make_unique<TCustomDev>(managing, u"base"_s));
  auto* linked = client->SetDev(std::make_unique<TCustomDev>(client, u"base"_s));
  // One call sets the client's Server, adds it to the server's Clients and calls
  // ClientDevelopmentStart on the client's screen. The trace below has one line, so the managing
  // screen is not started.
  server->addClient(linked);
  EXPECT_EQ(linked->Server(), server);
  EXPECT_EQ(server->Clients(), std::vector<TCustomDev*>{linked});
  EXPECT_EQ(trace(), QStringList{u"client start rcus_b"_s});
  // A loader that is no client is left alone.
  TCustomDev stranger(client, u"base"_s);
  // stranger is made for the client's own screen, yet the linked loader stays: removal goes by the
  // loader and not by its screen.
  server->deleteClient(&stranger);
  EXPECT_EQ(server->Clients(), std::vector<TCustomDev*>{linked});
}

TEST_F(DevLoaderTest, AClientThatGoesLeavesItsServer)
{
  TDevScreen* managing = devScreen(u"rcus_a"_s);
  TDevScreen* client = devScreen(u"rcus_b"_s);
  auto* server = managing->SetDev(std::make_unique<TCustomDev>(managing, u"base"_s));
  // SetDev makes the client's screen the owner of its loader, while the server keeps a bare
  // pointer to it.
  server->addClient(client->SetDev(std::make_unique<TCustomDev>(client, u"base"_s)));
  client->Close(true);
  drain();
  // The loader is destroyed with its screen, so it has to take itself out of this list; otherwise
  // the server would keep a dangling pointer.
  EXPECT_TRUE(server->Clients().empty());
  EXPECT_TRUE(listed(managing));
}

TEST_F(DevLoaderTest, TheManagingScreenClosesEveryClientWithoutItsCloseQuery)
{
  TDevScreen* managing = devScreen(u"rcus_a"_s);
  auto* server = managing->SetDev(std::make_unique<TCustomDev>(managing, u"base"_s));
  // The screens free themselves once closed, so live references are kept to ask about them
  // afterwards.
  std::vector<TLiveRef<TDevScreen>> clients;
  // Two clients, because each one that goes leaves the server's list while the managing screen is
  // still closing the rest; neither may be skipped.
  for (const QString& id : {u"rcus_b"_s, u"rcus_c"_s}) {
    TDevScreen* client = devScreen(id);
    // A close query that refuses, as a room whose game runs asks.
    putText(*client,
            u"main.pas"_s,
            u"procedure Ask(Sender: TObject; var CanClose: boolean); begin print('asked'); "
            u"CanClose := false; end; self.OnCloseQuery := @Ask;"_s);
    // The script must run to install the close query. The loader set afterwards is not told to
    // Load, so the text put above stays the screen's script.
    client->Start(u"main"_s, TVariantDynArray());
    server->addClient(client->SetDev(std::make_unique<TCustomDev>(client, u"base"_s)));
    clients.emplace_back(client);
  }
  drain();
  // Drops the "client start" lines and whatever else the set-up traced, so only the closing is
  // looked at.
  trace().clear();
  managing->Close(false);
  drain();
  EXPECT_EQ(trace().filter(u"asked"_s), QStringList());
  // A client that had been asked would have refused and still be alive, so a null reference shows
  // that the query was passed over.
  for (const TLiveRef<TDevScreen>& client : clients)
    EXPECT_EQ(client.get(), nullptr);
}

} // namespace
} // namespace screen_test
