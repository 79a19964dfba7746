// The sample game nim21 played by keys while Orca reads it, for the Orca scenarios of its games
// (a whole game, a saved game resumed): vynd_seeded with a fixed seed, so that the bot's draws
// are the same in every run, in one shipped language (the row's) with the settings ./run.sh
// seeds; nim21's own texts in that language, the status lines it says and the takes by Tab.
#pragma once

#include "OrcaSeededGame.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace orca_e2e {

// nim21's rule: a player takes one to three sticks, and whoever takes the last one loses.
inline constexpr int kNim21WholeHeap = 21;
inline constexpr int kNim21MaxTake = 3;

class OrcaNim21Program : public OrcaSeededGame, public ::testing::WithParamInterface<const char*> {
protected:
  // A status line that gives someone the move: the heap, and whether the move is the local
  // player's ("%d sticks left, your move") or another player's ("%d sticks left, %s to move").
  struct TNim21Turn {
    int Heap = 0;
    bool Mine = false;
  };

  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(setUpRow(GetParam()));
    fNim21 = std::make_unique<TGameTexts>(u"nim21"_s, fCode);
    fHeapTurn = heapPattern(u"nim21_heap_turn"_s);
    fHeapMine = heapPattern(u"nim21_heap_mine"_s);
  }

  // The status line of a text that gives the move, as said: the status line says only what
  // follows the last sentence sign the line shares with the one before ("Осталось палочек: 20,
  // ваш ход" is heard as "20, ваш ход"), so what stands before the heap may be left out; the
  // player's name (%s) is any text.
  QRegularExpression heapPattern(const QString& key) const
  {
    const QString line = (*fNim21)[key];
    const qsizetype heapAt = line.indexOf(u"%d"_s);
    QString pattern = u"(?:"_s + QRegularExpression::escape(line.left(heapAt)) + u")?(?<heap>\\d+)"_s
                      + QRegularExpression::escape(line.mid(heapAt + 2));
    pattern.replace(QRegularExpression::escape(u"%s"_s), u".+"_s);
    return QRegularExpression(u'^' + pattern + u'$');
  }
  // The turn a said text gives; none when it gives none.
  std::optional<TNim21Turn> turnOf(const QString& said) const
  {
    if (const QRegularExpressionMatch mine = fHeapMine.match(said); mine.hasMatch())
      return TNim21Turn{mine.captured(u"heap"_s).toInt(), true};
    if (const QRegularExpressionMatch other = fHeapTurn.match(said); other.hasMatch())
      return TNim21Turn{other.captured(u"heap"_s).toInt(), false};
    return std::nullopt;
  }

  // nim21's status line for that heap with the local player to move.
  QString heapMine(int heap) const
  {
    return QString((*fNim21)[u"nim21_heap_mine"_s]).replace(u"%d"_s, QString::number(heap));
  }
  // The last status line the program said since utterance `from` that gives the move to the
  // local player (to anyone when not `mineOnly`); none when there is none.
  std::optional<TNim21Turn> heapTurnSaid(size_t from, bool mineOnly) const
  {
    const std::vector<TUtterance> heard = fSession->heard();
    for (size_t i = heard.size(); i > from; --i) {
      const TUtterance& said = heard[i - 1];
      if (said.Speaker != u"vynd"_s)
        continue;
      if (const auto turn = turnOf(said.Text); turn && (turn->Mine || !mineOnly))
        return turn;
    }
    return std::nullopt;
  }
  // Waits until the program, since utterance `from`, gave the move back to the local player or
  // said the game is over; the heap then, or 0 once the game is over, or -1 when neither was
  // heard.
  int awaitTurnOrOver(size_t from) const
  {
    const QString over = text("game_over");
    int heap = -1;
    fSession->waitUntilHeard([&](const std::vector<TUtterance>& heard) {
      for (size_t i = from; i < heard.size(); ++i)
        if (heard[i].Speaker == u"vynd"_s && heard[i].Text.contains(over)) {
          heap = 0;
          return true;
        }
      if (const auto turn = heapTurnSaid(from, true)) {
        heap = turn->Heap;
        return true;
      }
      return false;
    });
    return heap;
  }
  // The take that leaves a heap of 4k + 1, or one stick when the heap already is one.
  static int takeByTheRule(int heap)
  {
    const int take = (heap - 1) % (kNim21MaxTake + 1);
    return take == 0 ? 1 : take;
  }
  // The local player takes `take` sticks of `heap`: Tab to the heap's label (unless the focus is
  // `onLabel` already), Tab on to the take button, Enter, and the new heap heard. Then waits for
  // the bot's answer: the heap when the move is the local player's again, 0 once the game is
  // over, -1 when neither was heard.
  int takeByTab(int heap, int take, bool onLabel = false)
  {
    const QStringList buttons{(*fNim21)[u"take_1"_s], (*fNim21)[u"take_2"_s], (*fNim21)[u"take_3"_s]};
    const auto pressed = [this](const QString& key, const QString& speaker, const QString& said) {
      const ::testing::AssertionResult heard = fScenario->press(key, speaker, said);
      if (!heard)
        ADD_FAILURE() << heard.message();
      return bool(heard);
    };
    if (!onLabel && !pressed(u"Tab"_s, u"orca"_s, heapMine(heap)))
      return -1;
    for (int button = 0; button < take; ++button)
      if (!pressed(u"Tab"_s, u"orca"_s, buttons[button]))
        return -1;
    const size_t from = fSession->heard().size();
    if (!pressed(u"Return"_s, u"vynd"_s, QString::number(heap - take)))
      return -1;
    return awaitTurnOrOver(from);
  }

  // The lines whose wording varies from run to run, each with the form the golden file holds
  // (empty: left out), for checkTranscript: as the room's window opens, Orca reads its settings
  // panel's focused check box in some runs, by its name or, before the name is there, without
  // it (left out); the program says a status line whole or only its new part depending on
  // whether its speech is still pending ("Осталось палочек: 13, ваш ход" or "13, ваш ход"):
  // the new part. The first line, which follows no other and gives the heap `wholeHeap`, is
  // always said whole.
  QMap<QString, QString> unsteadyLines(int wholeHeap = kNim21WholeHeap) const
  {
    QMap<QString, QString> lines = roomOpeningLines();
    for (const QString& key : {u"nim21_heap_turn"_s, u"nim21_heap_mine"_s}) {
      const QString line = (*fNim21)[key];
      const QString prefix = line.left(line.indexOf(u"%d"_s));
      for (const TUtterance& said : fSession->heard())
        if (const auto turn = turnOf(said.Text);
            said.Speaker == u"vynd"_s && said.Text.startsWith(prefix) && turn && turn->Heap != wholeHeap)
          lines.insert(u"vynd: "_s + said.Text, u"vynd: "_s + said.Text.mid(prefix.size()));
    }
    return lines;
  }

  std::unique_ptr<TGameTexts> fNim21;
  QRegularExpression fHeapTurn;
  QRegularExpression fHeapMine;
};

} // namespace orca_e2e
