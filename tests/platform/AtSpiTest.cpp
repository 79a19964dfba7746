// The Qt native controls as a screen reader reads them: an Xvfb server, a private D-Bus
// session and an AT-SPI session the suite starts itself, and a pyatspi reader
// (tools/testpeers/atspi_reader.py) that prints the tree and the events it receives. The
// keyboard arrives from xdotool on the same server, in a Russian layout where a test says so.
#include "platform/MainWindowView.h"
#include "platform/NativeEdits.h"
#include "platform/NativeLeafControls.h"
#include "platform/NativeLists.h"
#include "platform/NativeStatusBar.h"
#include "platform/ShortCutText.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/QtWebEngine.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/AtSpiSuite.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

class TRoomList;

class AtSpi : public TAtSpiSuite {
  friend TRoomList;

protected:
  static inline const QString kAppName = QStringLiteral("vynd-atspi-test");

  static void SetUpTestSuite() { startDesktop(kAppName); }

  std::unique_ptr<TQtNativeControl> make(TNativeKind kind, const QString& name, TNativeControl* parent = nullptr)
  {
    std::unique_ptr<TNativeControl> control = createQtNativeControl(kind, speech);
    control->setComponentName(name);
    control->setNativeParent(parent);
    return std::unique_ptr<TQtNativeControl>(static_cast<TQtNativeControl*>(control.release()));
  }

  // Shows the form, active, with the X input focus (Xvfb runs no window manager).
  static bool showActive(TQtNativeControl& form)
  {
    form.setBounds(QRect(0, 0, 400, 300));
    form.setVisible(true);
    form.widget()->activateWindow();
    return runUntil([&] { return QApplication::activeWindow() == form.widget(); });
  }

  THeadlessSpeechOutput speech;
};

TEST_F(AtSpi, GenericControlsShowTheirRecordAndRaiseOnlyTheEventsAskedFor)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  // 1. A window of generic controls, annotated.
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setText(QStringLiteral("Test window"));
  form->setAccName(QStringLiteral("Test window"), false);
  auto players = make(TNativeKind::Panel, QStringLiteral("players"), form.get());
  players->setAccName(QStringLiteral("Players"), false);
  players->setAccDescription(QStringLiteral("Who plays"), false);
  players->setAccRole(kAccRoleGrouping);
  auto anna = make(TNativeKind::StaticText, QStringLiteral("anna"), players.get());
  anna->setText(QStringLiteral("shown, not read"));
  anna->setAccName(QStringLiteral("Anna"), false);
  anna->setAccRole(kAccRoleListItem);
  auto plain = make(TNativeKind::Panel, QStringLiteral("plain"), form.get());
  plain->setAccName(QStringLiteral("Plain"), false);
  players->setBounds(QRect(0, 0, 200, 100));
  anna->setBounds(QRect(0, 0, 100, 20));
  plain->setBounds(QRect(0, 100, 200, 100));
  ASSERT_TRUE(showActive(*form));
  // The bridge must be up before the focus moves: it remembers the focused object only from
  // the focus events it sees, and tells that object's focus loss later (step 3).
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  plain->setFocus();
  ASSERT_TRUE(runUntil([&] { return plain->hasFocus(); }));
  // The reader must have read this focus before the marker below. After an earlier test the
  // bridge first tells the focus loss of that test's window, which is gone: the reader's look-up
  // of it fails, and the focus events behind it can reach the reader after the marker.
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event focused filler 'Plain' 1")));

  // 2. What a screen reader finds.
  reader.send("dump");
  ASSERT_TRUE(reader.waitFor(QStringLiteral("tree"))); // what the window's activation raised
  const auto tree = reader.waitFor(QStringLiteral("end"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->join(u'\n').toStdString(),
            "frame name='Test window' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  panel name='Players' description='Who plays' [enabled focusable showing visible]\n"
            "    list-item name='Anna' description='' [enabled showing visible]\n"
            "  filler name='Plain' description='' [enabled focusable focused showing visible]");

  // 3. A marker after which the transcript starts, writes, and a marker that ends it.
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  players->setAccName(QStringLiteral("Quiet name"), false);
  players->setAccName(QStringLiteral("Told name"), true);
  players->setAccDescription(QStringLiteral("Quiet description"), false);
  players->setAccDescription(QStringLiteral("Told description"), true);
  anna->setAccRole(kAccRoleNone);
  anna->setAccLiveSetting(TLiveSetting::Polite);
  anna->setAccValue(QStringLiteral("3"));
  players->notifyFocus();
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->join(u'\n').toStdString(),
            "event name panel 'Told name'\n"
            "event description panel 'Told description'\n"
            "event value label '3.0'\n"
            "event focused filler 'Plain' 0\n"
            "event focused panel 'Told name' 1");
}

// A control reported as a list item that takes the focus (a board's square, a card, a die) is
// a widget for its whole life: screen readers may keep what they read of it (it is not
// transient), so that they need not ask again on each arrow key, and it still reads as a list
// item. What they keep follows the control: a silent rename and a silent new description raise
// their change events for it (a write that changes nothing raises none), and the focus moving
// changes its states. A list item that takes no focus and a list's rows, named by their place,
// stay transient.
TEST_F(AtSpi, ListItemControlsAndListRowsAreKeptByScreenReaders)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Game"), false);
  auto board = make(TNativeKind::Panel, QStringLiteral("board"), form.get());
  board->setAccName(QStringLiteral("Board"), false);
  board->setAccRole(kAccRoleGrouping);
  std::vector<std::unique_ptr<TQtNativeControl>> squares;
  for (const QString& name : {QStringLiteral("empty, A 1"), QStringLiteral("empty, B 1")}) {
    auto square = make(TNativeKind::Panel, name, board.get());
    square->setAccRole(kAccRoleListItem);
    square->setAccName(name, true);
    square->setBounds(QRect(int(squares.size()) * 40, 0, 40, 40));
    squares.push_back(std::move(square));
  }
  auto legend = make(TNativeKind::StaticText, QStringLiteral("legend"), board.get());
  legend->setAccRole(kAccRoleListItem);
  legend->setAccName(QStringLiteral("Red to move"), false);
  legend->setBounds(QRect(80, 0, 40, 40));
  auto games = make(TNativeKind::ListBox, QStringLiteral("games"), form.get());
  games->setAccName(QStringLiteral("Games"), false);
  listBoxOf(games.get())->addItem(QStringLiteral("Chess"));
  board->setBounds(QRect(0, 0, 120, 40));
  games->setBounds(QRect(0, 50, 120, 100));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  squares[0]->setFocus();
  ASSERT_TRUE(runUntil([&] { return squares[0]->hasFocus(); }));
  const auto states = [&](const char* name) {
    reader.send((std::string("states ") + name).c_str());
    const auto said = reader.waitFor(QStringLiteral("done"));
    return said && !said->isEmpty() ? said->last().toStdString() : std::string();
  };

  // 1. Kept and still list items, as the list's row; the list item without focus is transient.
  EXPECT_EQ(states("empty, A 1"), "states enabled focusable focused sensitive showing visible");
  EXPECT_EQ(states("Red to move"), "states enabled sensitive showing transient visible");
  EXPECT_EQ(states("Chess"), "states enabled focusable selectable sensitive showing visible");
  const auto before = reader.dumpTree();
  ASSERT_TRUE(before);
  EXPECT_NE(before->find("  panel name='Board' description='' [enabled focusable showing visible]\n"
                         "    list-item name='empty, A 1' description='' [enabled focusable focused showing visible]\n"
                         "    list-item name='empty, B 1' description='' [enabled focusable showing visible]"),
            std::string::npos)
      << *before;

  // 2. Changes after the reader read them: a silent rename and description, the focus moving on.
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  squares[0]->setAccName(QStringLiteral("red, A 1"), false);
  squares[0]->setAccName(QStringLiteral("red, A 1"), false);
  squares[0]->setAccDescription(QStringLiteral("last move"), false);
  squares[1]->setFocus();
  ASSERT_TRUE(runUntil([&] { return squares[1]->hasFocus(); }));
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->join(u'\n').toStdString(),
            "event name list-item 'red, A 1'\n"
            "event description list-item 'last move'\n"
            "event focused list-item 'red, A 1' 0\n"
            "event focused list-item 'empty, B 1' 1");
  const auto after = reader.dumpTree();
  ASSERT_TRUE(after);
  EXPECT_NE(after->find("    list-item name='red, A 1' description='last move' [enabled focusable showing visible]\n"
                        "    list-item name='empty, B 1' description='' [enabled focusable focused showing visible]"),
            std::string::npos)
      << *after;
}

// A form and a list view, both named "Rooms": one column, check boxes, a row for each name.
class TRoomList {
public:
  TRoomList(AtSpi& suite, std::initializer_list<QString> names)
      : fForm(suite.make(TNativeKind::Form, QStringLiteral("form"))),
        fList(suite.make(TNativeKind::ListView, QStringLiteral("rooms"), fForm.get()))
  {
    fForm->setAccName(QStringLiteral("Rooms"), false);
    fList->setAccName(QStringLiteral("Rooms"), false);
    list().addColumn(QStringLiteral("Name"));
    list().setCheckBoxes(true);
    for (const QString& name : names)
      list().insertRow(list().rowCount(), {name});
    fList->setBounds(QRect(0, 0, 200, 100));
  }
  INativeListView& list() { return *listViewOf(fList.get()); }
  // Renames the form with its event: the reader's line for it comes after every event the
  // program sent before ("event name <role> '<name>'").
  void mark(const QString& name) { fForm->setAccName(name, true); }
  // Shows the form, active, with the focus on the list's first row; whether all went so.
  bool showFocused()
  {
    if (!AtSpi::showActive(*fForm) || !runUntil([] { return QAccessible::isActive(); }))
      return false;
    list().setFocusedRow(0);
    fList->setFocus();
    return runUntil([&] { return fList->hasFocus(); });
  }

private:
  const std::unique_ptr<TQtNativeControl> fForm;
  const std::unique_ptr<TQtNativeControl> fList;
};

// A reader that keeps what it read of a list's rows reads each row as it is after changes no
// event tells: a rename, a selection, a check, a row inserted before the focused one, one
// deleted; the focus moving along the rows.
TEST_F(AtSpi, KeptListRowsAreReadAsTheyAreAfterSilentChanges)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  TRoomList rooms(*this, {QStringLiteral("Lobby"), QStringLiteral("Chess"), QStringLiteral("Dice")});
  ASSERT_TRUE(rooms.showFocused());
  INativeListView& list = rooms.list();
  const auto rows = [&] {
    const auto tree = reader.dumpTree();
    if (!tree)
      return std::string();
    const std::size_t at = tree->find("  list name='Rooms'");
    return at == std::string::npos ? *tree : tree->substr(at);
  };
  EXPECT_EQ(rows(),
            "  list name='Rooms' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Lobby' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Chess' description='' [enabled focusable showing visible]\n"
            "    list-item name='Dice' description='' [enabled focusable showing visible]");

  // 1. Changes no event tells, read again.
  list.setCells(0, {QStringLiteral("Lobby 2")});
  list.setSelected(1, true);
  list.setChecked(2, true);
  EXPECT_EQ(rows(),
            "  list name='Rooms' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Lobby 2' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Chess' description='' [enabled focusable selected showing visible]\n"
            "    list-item name='Dice' description='' [checked enabled focusable showing visible]");

  // 2. Rows moving under their places, and the focus moving along them.
  list.insertRow(0, {QStringLiteral("Cards")});
  list.deleteRow(2);
  list.setFocusedRow(1);
  EXPECT_EQ(rows(),
            "  list name='Rooms' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Cards' description='' [enabled focusable showing visible]\n"
            "    list-item name='Lobby 2' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Dice' description='' [checked enabled focusable showing visible]");
  list.setFocusedRow(2);
  // The focus's events (the row it leaves told first) reach the reader before it reads.
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event focused list-item 'Dice' 1")));
  EXPECT_EQ(rows(),
            "  list name='Rooms' description='' [enabled focusable focused showing visible]\n"
            "    list-item name='Cards' description='' [enabled focusable showing visible]\n"
            "    list-item name='Lobby 2' description='' [enabled focusable showing visible]\n"
            "    list-item name='Dice' description='' [checked enabled focusable focused showing visible]");
}

// Counts the warnings Qt's AT-SPI bridge prints when a screen reader asks about an object that
// is invalid or gone, while it lives; every message goes on to the handler before it too.
class TDeadObjectWarnings {
public:
  TDeadObjectWarnings()
  {
    gCount = 0;
    gEarlier = qInstallMessageHandler(&record);
  }
  ~TDeadObjectWarnings() { qInstallMessageHandler(gEarlier); }
  TDeadObjectWarnings(const TDeadObjectWarnings&) = delete;
  TDeadObjectWarnings& operator=(const TDeadObjectWarnings&) = delete;
  int count() const { return gCount; }

private:
  static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
  {
    if (text.contains(QStringLiteral("Accessible invalid"))
        || text.contains(QStringLiteral("Could not find accessible")))
      ++gCount;
    if (gEarlier)
      gEarlier(type, context, text);
  }
  static inline int gCount = 0;
  static inline QtMessageHandler gEarlier = nullptr;
};

// A screen reader reads the row it holds (its focus) again after changes no event tells (Orca's
// "where am I" after Space checks the focused row): the object it holds answers, with the row as
// it is now and marked transient from its first change, so that the reader keeps nothing of it
// again; the reader never meets an invalid object. The changes come one after another.
struct TReadAgainRow {
  const char* name;
  std::function<void(INativeListView& list)> change;
  const char* heard;
};

TEST_F(AtSpi, AListRowHeldByAScreenReaderAnswersAsItIsNowAfterSilentChanges)
{
  const TDeadObjectWarnings warnings;
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  TRoomList rooms(*this, {QStringLiteral("Lobby"), QStringLiteral("Chess")});
  ASSERT_TRUE(rooms.showFocused());
  INativeListView& list = rooms.list();
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event focused list-item 'Lobby' 1")));

  const TReadAgainRow rows[] = {
      {"Unchanged",
       [](INativeListView&) {},
       "again list-item name='Lobby' index=0 [enabled focusable focused showing visible]"},
      {"Checked",
       [](INativeListView& l) { l.setChecked(0, true); },
       "again list-item name='Lobby' index=0 [checked enabled focusable focused showing transient visible]"},
      {"Renamed",
       [](INativeListView& l) { l.setCells(0, {QStringLiteral("Lobby 2")}); },
       "again list-item name='Lobby 2' index=0 [checked enabled focusable focused showing transient visible]"},
      {"Selected",
       [](INativeListView& l) { l.setSelected(0, true); },
       "again list-item name='Lobby 2' index=0 [checked enabled focusable focused selected showing transient visible]"},
      {"RowInsertedBefore",
       [](INativeListView& l) { l.insertRow(0, {QStringLiteral("Cards")}); },
       "again list-item name='Lobby 2' index=1 [checked enabled focusable focused selected showing transient visible]"},
  };
  for (const TReadAgainRow& row : rows) {
    SCOPED_TRACE(row.name);
    row.change(list);
    reader.send("again");
    const auto heard = reader.waitFor(QStringLiteral("done"));
    ASSERT_TRUE(heard && !heard->isEmpty());
    EXPECT_EQ(heard->last().toStdString(), row.heard); // events may come before it
  }
  EXPECT_EQ(warnings.count(), 0);
}

// A screen reader that kept what it read of the row it holds (its focus) reads the row as it is
// after a change no event of the program tells, without dropping anything first: the row's
// object is told transient on the bus as the change happens, so the reader's library drops what
// it kept of it. Each change comes to a row just focused and read, as the reader keeps it.
struct TKeptRow {
  const char* name;
  int row;
  const char* focused; // the focus event the reader hears of the row
  std::function<void(INativeListView& list)> change;
  const char* kept;
};

TEST_F(AtSpi, AListRowAScreenReaderKeptIsReadAsItIsAfterSilentChanges)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  TRoomList rooms(*this,
                  {QStringLiteral("Lobby"), QStringLiteral("Chess"), QStringLiteral("Dice"), QStringLiteral("Cards")});
  ASSERT_TRUE(rooms.showFocused());
  INativeListView& list = rooms.list();
  const auto kept = [&] {
    reader.send("kept");
    const auto heard = reader.waitFor(QStringLiteral("done"));
    return heard && !heard->isEmpty() ? heard->last().toStdString() : std::string();
  };

  const TKeptRow rows[] = {
      {"Checked",
       1,
       "event focused list-item 'Chess' 1",
       [](INativeListView& l) { l.setChecked(1, true); },
       "kept list-item name='Chess' index=1 [checked enabled focusable focused showing transient visible]"},
      {"Renamed",
       2,
       "event focused list-item 'Dice' 1",
       [](INativeListView& l) { l.setCells(2, {QStringLiteral("Dice 2")}); },
       "kept list-item name='Dice 2' index=2 [enabled focusable focused showing transient visible]"},
      {"Selected",
       3,
       "event focused list-item 'Cards' 1",
       [](INativeListView& l) { l.setSelected(3, true); },
       "kept list-item name='Cards' index=3 [enabled focusable focused selected showing transient visible]"},
      {"Unselected",
       3,
       "event focused list-item 'Cards' 1",
       [](INativeListView& l) { l.setSelected(3, false); },
       "kept list-item name='Cards' index=3 [enabled focusable focused showing transient visible]"},
  };
  for (const TKeptRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The focus comes to the row from the first one: a new object, read and kept by the reader.
    list.setFocusedRow(0);
    list.setFocusedRow(row.row);
    ASSERT_TRUE(reader.waitFor(QString::fromUtf8(row.focused)));
    const std::string before = kept();
    EXPECT_TRUE(before.starts_with("kept list-item") && before.find("transient") == std::string::npos) << before;
    row.change(list);
    // What the program told of the change has reached the reader before the marker's event.
    rooms.mark(QString::fromUtf8(row.name));
    ASSERT_TRUE(reader.waitForOneOf({QStringLiteral("event name frame '%1'").arg(QString::fromUtf8(row.name)),
                                     QStringLiteral("event name dialog '%1'").arg(QString::fromUtf8(row.name))}));
    EXPECT_EQ(kept(), row.kept);
  }
}

// A check box shows whether it is checked and tells of each change with its new state, by the
// user's click or the program's write; a write that changes nothing tells nothing.
TEST_F(AtSpi, CheckBoxTellsItsCheckedState)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Options"), false);
  auto box = make(TNativeKind::CheckBox, QStringLiteral("box"), form.get());
  box->setAccName(QStringLiteral("Sound"), false);
  box->setBounds(QRect(0, 0, 100, 20));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  static_cast<QAbstractButton*>(box->widget())->click();
  box->setText(QStringLiteral("0"));
  box->setText(QStringLiteral("0"));
  box->setText(QStringLiteral("1"));
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->join(u'\n').toStdString(),
            "event checked check-box 'Sound' 1\n"
            "event checked check-box 'Sound' 0\n"
            "event checked check-box 'Sound' 1");
  reader.send("dump");
  ASSERT_TRUE(reader.waitFor(QStringLiteral("tree")));
  const auto tree = reader.waitFor(QStringLiteral("end"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->join(u'\n').toStdString(),
            "frame name='Done' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  check-box name='Sound' description='' [checked enabled focusable focused showing visible]");
}

// A status bar of the status bar kind is a status bar named by its first panel's text, which
// it keeps in step with the panel; it takes no focus (the window keeps it).
TEST_F(AtSpi, StatusBarKindIsNamedByItsFirstPanel)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Dialog"), false);
  auto bar = make(TNativeKind::StatusBar, QStringLiteral("statusBar"), form.get());
  statusBarOf(bar.get())->setPanelWidth(0, 50);
  bar->setText(QStringLiteral("Anna joined"));
  bar->setBounds(QRect(0, 281, 400, 19));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  statusBarOf(bar.get())->setPanelText(0, QStringLiteral("Bob left"));
  EXPECT_EQ(reader.dumpTree(),
            "frame name='Dialog' description='' [enabled focusable focused showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  status-bar name='Bob left' description='' [enabled showing visible]\n"
            "    label name='Bob left' description='' [enabled showing visible]");
  // A marker: the reader has read every event before it and waits on nothing of ours.
  form->setAccName(QStringLiteral("Done"), true);
  EXPECT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Done'")));
}

// A status bar already read keeps its name in step with its first panel's text: the bar tells
// of each change (a screen reader would otherwise read the first text it saw for good).
TEST_F(AtSpi, StatusBarKindTellsOfItsNewName)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Dialog"), false);
  auto bar = make(TNativeKind::StatusBar, QStringLiteral("statusBar"), form.get());
  bar->setText(QStringLiteral("Choose the settings"));
  bar->setBounds(QRect(0, 281, 400, 19));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  const auto first = reader.dumpTree();
  ASSERT_TRUE(first);
  EXPECT_NE(first->find("status-bar name='Choose the settings'"), std::string::npos) << *first;
  // A marker: the bar's first name event may reach the reader after its tree; it is read
  // before the marker's.
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  statusBarOf(bar.get())->setPanelText(0, QStringLiteral("Your move"));
  statusBarOf(bar.get())->setPanelText(0, QStringLiteral("Your move"));
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->filter(QStringLiteral("status-bar")).join(u'\n').toStdString(),
            "event name status-bar 'Your move'");
  const auto after = reader.dumpTree();
  ASSERT_TRUE(after);
  EXPECT_NE(after->find("status-bar name='Your move'"), std::string::npos) << *after;
}

// The main window: its two live regions, its main panel and a status bar whose panels read
// their texts.
TEST_F(AtSpi, MainWindowShowsItsStatusBarAndItsLiveRegions)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  const std::unique_ptr<TNativeControl> window = createQtMainWindow({}, speech);
  TMainWindowView& view = *mainWindowViewOf(window.get());
  window->setText(QStringLiteral("Vynd"));
  view.mainPanel().setBounds(QRect(0, 0, 400, 277));
  view.setStatusBarGeometry(QRect(0, 277, 400, 23));
  view.setStatusText(0, QStringLiteral("Online"));
  view.setStatusText(1, QStringLiteral("3 friends"));
  ASSERT_TRUE(showActive(static_cast<TQtNativeControl&>(*window)));
  view.mainPanel().setFocus();
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  ASSERT_TRUE(runUntil([&] { return view.mainPanel().hasFocus(); }));
  EXPECT_EQ(reader.dumpTree(),
            "frame name='Vynd' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled focusable focused showing visible]\n"
            "  status-bar name='' description='' [enabled showing visible]\n"
            "    label name='Online' description='' [enabled showing visible]\n"
            "    label name='3 friends' description='' [enabled showing visible]\n"
            "    label name='' description='' [enabled showing visible]");
  // A marker: the reader has read every event before it and waits on nothing of ours.
  window->setAccName(QStringLiteral("Done"), true);
  EXPECT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Done'")));
}

// A window its title names reads its current title, as a room's window goes from setting up to
// playing: one name event for a new title, none for the same title again, and none for a title
// once the program has named the window itself.
TEST_F(AtSpi, AWindowNamedByItsTitleTellsEachNewTitleOnce)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setText(QStringLiteral("Cards, setting up"));
  auto marker = make(TNativeKind::Panel, QStringLiteral("marker"), form.get());
  marker->setBounds(QRect(0, 0, 100, 20));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  const auto before = reader.dumpTree();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->substr(0, before->find('\n')),
            "frame name='Cards, setting up' description='' [enabled focusable showing visible]");
  marker->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name filler 'Start'")));

  form->setText(QStringLiteral("Cards, playing"));
  form->setText(QStringLiteral("Cards, playing"));
  marker->setAccName(QStringLiteral("Named"), true);
  const auto retitled = reader.waitFor(QStringLiteral("event name filler 'Named'"));
  ASSERT_TRUE(retitled);
  EXPECT_EQ(retitled->join(u'\n').toStdString(), "event name frame 'Cards, playing'");
  const auto after = reader.dumpTree();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->substr(0, after->find('\n')),
            "frame name='Cards, playing' description='' [enabled focusable showing visible]");

  form->setAccName(QStringLiteral("Cards"), false);
  form->setText(QStringLiteral("Cards, game over"));
  marker->setAccName(QStringLiteral("Done"), true);
  const auto named = reader.waitFor(QStringLiteral("event name filler 'Done'"));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->join(u'\n').toStdString(), "");
}

// An edit is named by its caption and shows its text, a password edit only its stars, and a
// combo box its items with the chosen one selected.
TEST_F(AtSpi, EditsAndComboBoxShowTheirRolesAndNoPasswordText)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Sign in"), false);
  auto login = make(TNativeKind::Edit, QStringLiteral("login"), form.get());
  login->setAccName(QStringLiteral("Login"), false);
  login->setText(QStringLiteral("anna"));
  auto password = make(TNativeKind::Edit, QStringLiteral("password"), form.get());
  password->setAccName(QStringLiteral("Password"), false);
  editOf(password.get())->setPassword(true);
  password->setText(QStringLiteral("secret"));
  auto level = make(TNativeKind::ComboBox, QStringLiteral("level"), form.get());
  level->setAccName(QStringLiteral("Level"), false);
  comboBoxOf(level.get())->addItem(QStringLiteral("easy"));
  comboBoxOf(level.get())->addItem(QStringLiteral("hard"));
  comboBoxOf(level.get())->setItemIndex(1);
  login->setBounds(QRect(0, 0, 100, 20));
  password->setBounds(QRect(0, 20, 100, 20));
  level->setBounds(QRect(0, 40, 100, 20));
  ASSERT_TRUE(showActive(*form));
  login->setFocus();
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  ASSERT_TRUE(runUntil([&] { return login->hasFocus(); }));
  EXPECT_EQ(reader.dumpTree(),
            "frame name='Sign in' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  text name='Login' description='' [enabled focusable focused showing visible] text='anna'\n"
            "  password-text name='Password' description='' [enabled focusable showing visible] text='******'\n"
            "  combo-box name='Level' description='' [enabled focusable showing visible]\n"
            "    list name='' description='' [enabled focusable]\n"
            "      list-item name='easy' description='' [enabled focusable showing visible]\n"
            "      list-item name='hard' description='' [enabled focusable selected showing visible]");
  // A marker: the reader has read every event before it and waits on nothing of ours.
  form->setAccName(QStringLiteral("Done"), true);
  EXPECT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Done'")));
}

// A password edit tells a screen reader of each change of its text, written by the program or
// typed by the user, with stars only.
TEST_F(AtSpi, PasswordEditTellsItsChangesWithStarsOnly)
{
  TReader reader(kAppName, QProcessEnvironment::systemEnvironment(), TReaderEvents::WithTextChanges);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Sign in"), false);
  auto password = make(TNativeKind::Edit, QStringLiteral("password"), form.get());
  password->setAccName(QStringLiteral("Password"), false);
  editOf(password.get())->setPassword(true);
  password->setBounds(QRect(0, 0, 100, 20));
  ASSERT_TRUE(showActive(*form));
  password->setFocus();
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  ASSERT_TRUE(runUntil([&] { return password->hasFocus(); }));
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  password->setText(QStringLiteral("secret"));
  password->setText(QStringLiteral("hidden"));
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(password->widget(), &typed);
  QKeyEvent erased(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(password->widget(), &erased);
  password->setText(QString());
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->join(u'\n').toStdString(),
            "event text-insert password-text '******'\n" // secret
            "event text-delete password-text '******'\n"
            "event text-insert password-text '******'\n" // hidden
            "event text-insert password-text '*'\n"      // x typed
            "event text-delete password-text '*'\n"      // h deleted
            "event text-delete password-text '******'"); // xidden cleared
}

// An edit that is not shown tells nothing of its text: a screen builds its controls in its
// hidden window, and a screen reader reads the text when the edit shows and takes the focus;
// told, the text set before was presented as typed, then read again with the edit.
TEST_F(AtSpi, AnEditTellsItsTextChangesOnlyWhileShown)
{
  TReader reader(kAppName, QProcessEnvironment::systemEnvironment(), TReaderEvents::WithTextChanges);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Sign in"), false);
  auto phone = make(TNativeKind::Edit, QStringLiteral("phone"), form.get());
  phone->setAccName(QStringLiteral("Phone number"), false);
  phone->setBounds(QRect(0, 0, 100, 20));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  phone->setVisible(false);
  phone->setText(QStringLiteral("79001234567"));
  phone->setVisible(true);
  phone->setText(QStringLiteral("79005550000"));
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->filter(QStringLiteral("event text")).join(u'\n').toStdString(),
            "event text-delete text '79001234567'\n"
            "event text-insert text '79005550000'");
}

// An edit is read once as the focus comes and goes: the whole text it selects when Tab brings
// the focus, and the selection it drops when the focus leaves, are no news of their own (the
// focus reads the text with its selection).
TEST_F(AtSpi, AnEditTellsNoSelectionAsTheFocusComesAndGoes)
{
  TReader reader(kAppName, QProcessEnvironment::systemEnvironment(), TReaderEvents::WithTextChanges);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Sign in"), false);
  auto phone = make(TNativeKind::Edit, QStringLiteral("phone"), form.get());
  phone->setAccName(QStringLiteral("Phone number"), false);
  phone->setBounds(QRect(0, 0, 100, 20));
  phone->setText(QStringLiteral("79001234567"));
  auto next = make(TNativeKind::Button, QStringLiteral("next"), form.get());
  next->setAccName(QStringLiteral("Sign in"), false);
  next->setBounds(QRect(0, 30, 100, 20));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  next->setFocus();
  ASSERT_TRUE(runUntil([&] { return next->hasFocus(); }));
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  for (int i = 0; i < 2; ++i) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
  }
  ASSERT_TRUE(next->hasFocus());
  form->setAccName(QStringLiteral("Done"), true);
  const auto events = reader.waitFor(QStringLiteral("event name frame 'Done'"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->join(u'\n').toStdString(),
            "event focused push-button 'Sign in' 0\n"
            "event focused text 'Phone number' 1\n"
            "event focused text 'Phone number' 0\n"
            "event focused push-button 'Sign in' 1");
}

// A control freed inside one of its own events (Enter on a settings panel's check box closes
// the panel) leaves its widget behind until the event is over. A screen reader that gets to
// the focus the control had only then meets a gone object: it never reads a check box without
// its name.
TEST_F(AtSpi, AControlFreedInItsOwnEventIsNeverReadWithoutItsName)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setAccName(QStringLiteral("Settings"), false);
  auto done = make(TNativeKind::Button, QStringLiteral("done"), form.get());
  done->setAccName(QStringLiteral("Done"), false);
  done->setBounds(QRect(0, 30, 100, 20));
  auto box = make(TNativeKind::CheckBox, QStringLiteral("chat"), form.get());
  checkBoxOf(box.get())->setCaption(QStringLiteral("Chat"));
  box->setText(QStringLiteral("1"));
  box->setBounds(QRect(0, 0, 100, 20));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  done->setFocus();
  ASSERT_TRUE(runUntil([&] { return done->hasFocus(); }));
  form->setAccName(QStringLiteral("Start"), true);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("event name frame 'Start'")));
  // The focus comes to the check box, and Enter frees it before the reader reads that focus:
  // the reader reads it while the event is still going on.
  std::optional<QStringList> events;
  box->events().onKeyDown = [&](quint16&, TShiftState) {
    box.reset();
    form->setAccName(QStringLiteral("Closed"), true);
    events = reader.waitFor(QStringLiteral("event name frame 'Closed'"));
  };
  box->setFocus();
  ASSERT_TRUE(box->hasFocus());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box->widget(), &enter);
  ASSERT_EQ(box, nullptr) << "the handler ran";
  ASSERT_TRUE(events);
  // The focus the check box had is read as "Chat" or as a gone object, never as a focused
  // object without a name (which the widget alone, its control gone, would be).
  for (const QString& line : *events)
    EXPECT_FALSE(line.startsWith(QStringLiteral("event focused ")) && line.endsWith(QStringLiteral(" '' 1")))
        << events->join(u'\n').toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window the program hid and shows again is an arrival of its own (a screen came back in it):
// while a screen reader runs, it meets new accessible objects for the window and everything in
// it, never one it met before, so that it reads the window by its title and arrival text.
TEST_F(AtSpi, AWindowShownAgainIsNewToScreenReaders)
{
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  auto button = make(TNativeKind::Button, QStringLiteral("button"), form.get());
  button->setBounds(QRect(0, 0, 100, 20));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  const auto idOf = [](const TQtNativeControl& control) {
    return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control.widget()));
  };
  std::set<QAccessible::Id> met{idOf(*form), idOf(*button)};
  for (int i = 0; i < 2; ++i) {
    form->setVisible(false);
    ASSERT_TRUE(showActive(*form));
    EXPECT_TRUE(met.insert(idOf(*form)).second) << "shown again, the window is an object met before";
    EXPECT_TRUE(met.insert(idOf(*button)).second) << "shown again, its button is an object met before";
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(button->widget())->parent(),
            QAccessible::queryAccessibleInterface(form->widget()));
}

// Counts the releases of Enter that Qt's accessibility bridge let through to the widgets while
// it lives: the bridge holds each key from the X server until the desktop's registry answers,
// then sends its own copy (which is not spontaneous).
class TReturnReleases : public QObject {
public:
  TReturnReleases() { QCoreApplication::instance()->installEventFilter(this); }
  ~TReturnReleases() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::KeyRelease && !event->spontaneous()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
      ++count;
    return false;
  }
  int count = 0;
};

// The web view's fallback page reads as one label of its text with the links inside it, each
// a link read by its name; Tab goes from link to link, each heard as it is reached, and Enter
// opens the link reached (here the runtime page's "Cancel", which asks to close the window).
TEST_F(AtSpi, TheFallbackPageIsALabelWithItsLinksReachedByTab)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  form->setText(QStringLiteral("Page"));
  form->setAccName(QStringLiteral("Page"), false);
  auto host = make(TNativeKind::Layout, QStringLiteral("page"), form.get());
  host->setBounds(QRect(0, 0, 400, 200));
  // As the web view's host: a key-down handler keeps Tab and Enter for the page inside.
  host->events().onKeyDown = [](quint16&, TShiftState) {};
  // An engine never started makes the fallback's pages only.
  std::unique_ptr<TWebEngine> engine = createQtWebEngine();
  std::unique_ptr<TNativeWebView> page = engine->createView(*host, false);
  page->setBounds(QRect(0, 0, 400, 200));
  QStringList opened;
  int closes = 0;
  page->events().onOpenExternally = [&](const QString& url) { opened << url; };
  page->events().onCloseRequested = [&] { ++closes; };
  page->showHtml(QStringLiteral("<h1>Components</h1><p>Read <a href=\"https://example.org/why\">why it</a> "
                                "matters.</p><p><a href=\"about:close\">Cancel</a></p>"));
  ASSERT_TRUE(showActive(*form));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  page->setFocus();
  ASSERT_TRUE(runUntil([&] { return page->hasFocus(); }));

  // 1. One label, the page's text its name, its links its children.
  reader.send("dump");
  ASSERT_TRUE(reader.waitFor(QStringLiteral("tree")));
  const auto tree = reader.waitFor(QStringLiteral("end"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->join(u'\n').toStdString(),
            "frame name='Page' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    label name='Components\\nRead why it matters.\\nCancel' description='' "
            "[enabled focusable focused showing visible]\n"
            "      link name='why it' description='' [enabled focusable showing visible]\n"
            "      link name='Cancel' description='' [enabled focusable showing visible]");

  // 2. Tab reaches each link, heard by its name and role; Enter opens the one reached.
  const std::vector<QByteArray> onDisplay{"DISPLAY=" + gDesktop->display().toLocal8Bit()};
  ASSERT_TRUE(runTool({"xdotool", "key", "Tab"}, onDisplay));
  EXPECT_TRUE(reader.waitFor(QStringLiteral("event focused link 'why it' 1")));
  ASSERT_TRUE(runTool({"xdotool", "key", "Tab"}, onDisplay));
  EXPECT_TRUE(reader.waitFor(QStringLiteral("event focused link 'Cancel' 1")));
  TReturnReleases releases;
  ASSERT_TRUE(runTool({"xdotool", "key", "Return"}, onDisplay));
  EXPECT_TRUE(runUntil([&] { return closes == 1; }));
  EXPECT_EQ(opened, QStringList());
  // A key the bridge still holds at the program's end is left behind (a leak of Qt's): the test
  // ends once Enter's release got through.
  EXPECT_TRUE(runUntil([&] { return releases.count > 0; }));
}

TEST_F(AtSpi, CtrlWithThePhysicalSKeyIsCtrlSInARussianLayout)
{
  // 1. Russian active beside US (Caps Lock switches the group, as many users set it up; the
  //    group key itself has no virtual-key code and raises nothing).
  const QByteArray display = gDesktop->display().toLocal8Bit();
  ASSERT_TRUE(runTool({"setxkbmap", "-display", display, "-layout", "us,ru", "-option", "grp:caps_toggle"}));
  auto form = make(TNativeKind::Form, QStringLiteral("form"));
  ASSERT_TRUE(showActive(*form));
  QStringList seen;
  form->events().onKeyDown = [&](quint16& key, TShiftState shift) {
    seen << QStringLiteral("down $%1").arg(shortCutOf(key, shift), 4, 16, QChar(u'0'));
  };
  form->events().onKeyPress = [&](QChar& ch) { seen << QStringLiteral("press ") + ch; };
  form->events().onKeyUp = [&](quint16& key, TShiftState) { seen << QStringLiteral("up ") + keyName(key); };
  const std::vector<QByteArray> onDisplay{"DISPLAY=" + display};
  ASSERT_TRUE(runTool({"xdotool", "key", "ISO_Next_Group"}, onDisplay));
  // 2. The key that types "ы", alone and with Ctrl.
  ASSERT_TRUE(runTool({"xdotool", "key", "Cyrillic_yeru", "ctrl+Cyrillic_yeru"}, onDisplay));
  ASSERT_TRUE(runUntil([&] { return seen.contains(QStringLiteral("up Ctrl")); }));
  EXPECT_EQ(seen.join(u'\n').toStdString(),
            "down $0053\npress ы\nup S\n"
            "down $4011\ndown $4053\npress \x13\nup Ctrl\nup S");
  // 3. The US layout back, for whoever comes next.
  EXPECT_TRUE(runTool({"setxkbmap", "-display", display, "-layout", "us"}));
}

} // namespace
