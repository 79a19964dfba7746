// A scenario a user goes through with Orca: the keys the test types, each awaited until what it
// must make heard is heard, and the transcript of the whole run, compared with a golden file.
#pragma once

#include "OrcaSession.h"
#include "tests/GoldenFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

namespace orca_e2e {

class TScenario {
public:
  explicit TScenario(const TOrcaSession& session) : fSession(session) {}

  // Types a key; then waits until `speaker` says something that holds `text`.
  ::testing::AssertionResult press(const QString& key, const QString& speaker, const QString& text)
  {
    fSteps.push_back({fSession.heard().size(), u"key: "_s + key});
    if (!fSession.key(key))
      return ::testing::AssertionFailure() << "xdotool could not type " << key.toStdString();
    return awaitSaid(speaker, text);
  }
  // Begins a step that no key of the user's makes: something a peer does (`what`), after which
  // the program and Orca speak by themselves.
  void mark(const QString& what) { fSteps.push_back({fSession.heard().size(), u"peer: "_s + what}); }
  // Holds a key down for `time`, then releases it, as a step of its own named `name`; `key` as
  // xdotool names it (a keysym, or a keycode number, which presses that key alone). xdotool
  // itself keeps the key down meanwhile; nothing is awaited after the release.
  ::testing::AssertionResult hold(const QString& name, const QByteArray& key, std::chrono::milliseconds time)
  {
    fSteps.push_back({fSession.heard().size(), u"hold: "_s + name});
    const QByteArray seconds = QByteArray::number(double(time.count()) / 1000.0, 'f', 3);
    if (!fSession.xdotool({"keydown", key, "sleep", seconds, "keyup", key}).has_value())
      return ::testing::AssertionFailure() << "xdotool could not hold " << name.toStdString();
    return ::testing::AssertionSuccess();
  }
  // Types a text into the focused control, as a step of its own; waits for nothing.
  ::testing::AssertionResult type(const QString& text)
  {
    fSteps.push_back({fSession.heard().size(), u"type: "_s + text});
    if (!fSession.type(text))
      return ::testing::AssertionFailure() << "xdotool could not type " << text.toStdString();
    return ::testing::AssertionSuccess();
  }
  // Waits, within the last step, for `speaker` to say something that holds `text`, after what
  // the step's earlier waits found that speaker say (so that a text awaited after another is
  // never found in it, as a control's name can be in the message read before it).
  ::testing::AssertionResult awaitSaid(const QString& speaker, const QString& text)
  {
    const size_t stepFrom = fSteps.empty() ? 0 : fSteps.back().From;
    const auto last = fFound.find(speaker);
    const bool after = last != fFound.end() && last->second.Utterance >= stepFrom;
    std::optional<TOrcaSession::TPlace> found;
    if (fSession.waitUntilHeard([&](const std::vector<TUtterance>& heard) {
          found = after ? TOrcaSession::find(heard, last->second.Utterance, speaker, text, last->second.End)
                        : TOrcaSession::find(heard, stepFrom, speaker, text);
          return found.has_value();
        })) {
      fFound[speaker] = *found;
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << speaker.toStdString() << " never said '" << text.toStdString()
                                         << "'; the transcript:\n"
                                         << transcript().join(u'\n').toStdString();
  }

  // The transcript: what was heard, with the steps where they began. Within a step Orca's
  // utterances come first, then the program's, each in the order said: the two processes answer
  // one key side by side, and which of them reaches the speech server first is chance. A run
  // of cancels by one speaker is one cancel (the second stops nothing).
  QStringList transcript() const
  {
    const std::vector<TUtterance> heard = fSession.heard();
    QStringList lines;
    for (size_t s = 0; s <= fSteps.size(); ++s) {
      if (s > 0)
        lines << fSteps[s - 1].Name;
      const size_t from = s == 0 ? 0 : fSteps[s - 1].From;
      const size_t to = s < fSteps.size() ? fSteps[s].From : heard.size();
      std::vector<TUtterance> step(heard.begin() + qsizetype(from), heard.begin() + qsizetype(to));
      std::stable_sort(step.begin(), step.end(), [](const TUtterance& a, const TUtterance& b) {
        return (a.Speaker != u"orca"_s) < (b.Speaker != u"orca"_s);
      });
      QString last;
      for (const TUtterance& utterance : step) {
        const QString line = utterance.Speaker + u": "_s + utterance.Text;
        if (utterance.Text != u"[cancel]"_s || line != last)
          lines << line;
        last = line;
      }
    }
    return lines;
  }

  // The rules of what a user hears within one step: nothing said twice, by one speaker or by
  // both (the program's own speech repeating what Orca read, or the reverse), and no control
  // read by its role alone. Each fault is one entry.
  QStringList faults(const QStringList& roles) const
  {
    QStringList found;
    const std::vector<TUtterance> heard = fSession.heard();
    for (size_t s = 0; s <= fSteps.size(); ++s) {
      const size_t from = s == 0 ? 0 : fSteps[s - 1].From;
      const size_t to = s < fSteps.size() ? fSteps[s].From : heard.size();
      const QString step = s == 0 ? u"the start"_s : fSteps[s - 1].Name;
      std::vector<TUtterance> said;
      for (size_t i = from; i < to; ++i)
        if (!heard[i].Text.startsWith(u'['))
          said.push_back(heard[i]);
      for (size_t i = 0; i < said.size(); ++i) {
        const QString text = bare(said[i].Text);
        for (const QString& role : roles)
          if (text.compare(role, Qt::CaseInsensitive) == 0)
            found << step + u": a "_s + role + u" read without a name"_s;
        for (size_t j = i + 1; j < said.size(); ++j) {
          const QString other = bare(said[j].Text);
          const bool twice = text == other;
          const bool both = said[i].Speaker != said[j].Speaker && !text.isEmpty() && !other.isEmpty()
                            && (text.contains(other) || other.contains(text));
          if (twice || both)
            found << step + u": '"_s + said[i].Text + u"' ("_s + said[i].Speaker + u") and '"_s + said[j].Text
                         + u"' ("_s + said[j].Speaker + u")"_s;
        }
      }
    }
    return found;
  }

private:
  // An utterance without the punctuation at its end, which speech does not sound.
  static QString bare(const QString& text)
  {
    QString t = text.trimmed();
    while (!t.isEmpty() && QStringLiteral(".,:;!?").contains(t.back()))
      t.chop(1);
    return t.trimmed();
  }

  struct TStep {
    size_t From; // the first utterance after the step began
    QString Name;
  };
  const TOrcaSession& fSession;
  std::vector<TStep> fSteps;
  // Per speaker, where the last wait found what it waited for.
  std::map<QString, TOrcaSession::TPlace> fFound;
};

// Compares a transcript with the golden file `name` under tests/e2e/orca (lines starting with
// "#" are its comments). On a difference the transcript is written to the build folder under
// the same name, so that it can be compared, and taken as the new golden when it is right.
inline ::testing::AssertionResult matchesGolden(const QStringList& transcript, const QString& name)
{
  return matchesGoldenFile(transcript, QStringLiteral("tests/e2e/orca/") + name, QStringLiteral("orca-") + name);
}

} // namespace orca_e2e
