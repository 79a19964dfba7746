// The main screen's push dispatcher: one text of 10,000 `userratingchanged` lines handed to
// ProcessServerPush with 10 room screens open (each knowing 10 of the 100 users the lines
// name), beside splitting the same text into lines, names and fields with QString in the same
// run. Goal: under 5 µs a line, and within 3x of the split.
#include "bench/PairedBench.h"
#include "screens/base/ScreenScripts.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStrings.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/screens/main/MainScreenDesktop.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kLines = 10000;
constexpr int kRooms = 10;
constexpr int kUsersPerRoom = 10;
constexpr quint32 kFirstUserId = 1000;

// The lines: user ids cycling over every room's users, ratings of four to seven digits.
const QString& pushText()
{
  static const QString text = [] {
    QString lines;
    for (int i = 0; i < kLines; ++i)
      lines += u"userratingchanged=0|%1|%2\r\n"_s.arg(kFirstUserId + quint32(i % (kRooms * kUsersPerRoom)))
                   .arg(1000 + (i * 7919) % 9000000);
    return lines;
  }();
  return text;
}

// The main screen with the rooms, each knowing its users.
struct TScene {
  screen_fakes::TMainScreenDesktop Desktop{1};
  std::vector<std::unique_ptr<TUser>> Users;

  TScene()
  {
    for (int r = 0; r < kRooms; ++r) {
      screen_fakes::TFakeRoomScreen& room = screen_fakes::TMainScreenDesktop::room(
          Desktop.Main->startUserRoom(u"room"_s + QString::number(r), quint32(100 + r)));
      for (int u = 0; u < kUsersPerRoom; ++u) {
        auto user = std::make_unique<TUser>(false);
        user->SetID(kFirstUserId + quint32(r * kUsersPerRoom + u));
        room.Members.insert(QString::number(user->ID()), user.get());
        Users.push_back(std::move(user));
      }
    }
    screen_fakes::trace().clear();
  }
};

void dispatchLines(benchmark::State& state)
{
  TScene scene;
  const QString& text = pushText();
  for (auto _ : state)
    scene.Desktop.Main->ProcessServerPush(text);
  // The last rating of the first user tells that the lines arrived.
  if (scene.Users.front()->Rating().Zero())
    state.SkipWithError("the ratings did not arrive");
  state.SetItemsProcessed(state.iterations() * kLines);
}

void splitLines(benchmark::State& state)
{
  const QString& text = pushText();
  for (auto _ : state) {
    for (QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
      const qsizetype equals = line.indexOf(u'=');
      QString name = line.left(equals).toString();
      QStringList fields = line.mid(equals + 1).toString().split(u'|');
      benchmark::DoNotOptimize(name);
      benchmark::DoNotOptimize(fields);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

const TPair kPairs[] = {
    {"userratingchanged_10000", dispatchLines, splitLines, "qstring_split"},
};

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  RegisterScreenScripts(GetScriptGlobal());
}

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMicrosecond,
                             "10,000 push lines dispatched over 10 rooms / split with QString (goal: 3 or less)",
                             &prepare);
}
