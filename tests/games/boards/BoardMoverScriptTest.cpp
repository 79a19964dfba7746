// The board mover as scripts see it: every data/boards/mover/<case>.pas binds data.onMoveQuery
// on the detection's board (pieces: a rook, piece 4, on position 12 and a black pawn, piece 1
// with color, on 28) and states what it prints (tests/ScriptCase.h). The runner proposes, in
// turn, the rook into the empty 20 (a swap), the rook onto 28 (a move) and the pawn becoming
// piece 7 (a change), printing "swap:", "move:" and "change:" before each and "allowed" or
// "refused" with the refusal's text after it; the board keeps its words.
#include "core/VariantConvert.h"
#include "rooms/RoomChanger.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/ScriptCase.h"
#include "tests/games/boards/BoardDetectionFixture.h"

#include <QFile>

namespace board_detection_test {
namespace {

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/boards/mover");
}

// Where print writes while a case runs.
QStringList*& output()
{
  static QStringList* lines = nullptr;
  return lines;
}

// print(values): the values' texts joined by blanks, one line.
void magicPrint(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  QStringList parts;
  for (qint32 k = 0; k < args.Count(); ++k)
    parts.append(varToStr(args.Value(k)));
  output()->append(parts.join(u' '));
}

class BoardMoverScript : public BoardDetectionFixture, public testing::WithParamInterface<std::string> {
protected:
  void SetUp() override
  {
    BoardDetectionFixture::SetUp();
    registerScripts();
  }
};

TEST_P(BoardMoverScript, PrintsWhatItExpects)
{
  QFile file(casesDir() + u'/' + QString::fromStdString(GetParam()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
  const script_case::TExpected expected = script_case::expectedOf(text);

  const qint64 rook = 4;
  const qint64 pawn = 1 | 16;
  const QList<qint64> start = words({{12, rook}, {28, pawn}});
  board->WritePublic(start, false);

  QStringList lines;
  TScriptEngine engine(text);
  output() = &lines;
  engine.Engine().RegisterMagicFunc(u"print"_s, magicPrint, -1, u"procedure print(values)"_s);
  // An error of the move query's handler is reported, not raised: it shows as a line.
  engine.SetErrorReport([&lines](const QString& aReport) { lines << u"error "_s + aReport.section(u'\r', 0, 0); });
  engine.Publish(u"data"_s, data.get());
  engine.Publish(u"board"_s, board);
  QString error;
  try {
    engine.Run();
    const std::pair<const char16_t*, QList<qint64>> proposals[] = {
        {u"swap:", words({{20, rook}, {28, pawn}})},
        {u"move:", words({{28, rook}})},
        {u"change:", words({{12, rook}, {28, 7}})},
    };
    for (const auto& [title, proposed] : proposals) {
      lines << QString::fromUtf16(title);
      TCustomRoomChanger changer(nullptr, nullptr);
      detectMoves(*board, start, proposed, &changer);
      lines << (changer.Allow() ? u"allowed"_s : QString(u"refused "_s + changer.Error()).trimmed());
    }
  } catch (const Exception& e) {
    error = e.message();
  }
  engine.Close();
  output() = nullptr;
  EXPECT_EQ(lines.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(error.toStdString(), expected.Error.toStdString()) << "error";
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         BoardMoverScript,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
} // namespace board_detection_test
