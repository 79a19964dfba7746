// The bet panel: the settings panel's row of i__.bet, whose edit takes up to three digits and
// whose added combo box "rank" chooses the rating group the bet counts in (i__.rank).
#include "appcore/CoreGlobals.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ComboBox.h"
#include "games/GameRoomConfig.h"
#include "lang/CustomLang.h"
#include "net/User.h"
#include "platform/NativeEdits.h"
#include "rooms/RoomHost.h"

using namespace Qt::StringLiterals;

namespace {

// The bet is typed in units of the chosen group: three digits (up to 999) are all it takes.
constexpr int kBetDigits = 3;
// The rating groups offered above plain rating units.
constexpr qint32 kHighestRankOffered = 10;
constexpr int kRankFontSize = 8;

const QString kInfo = u"i__"_s;

QString langText(const QString& key)
{
  return GlobalLang ? GlobalLang->get(key, 0, false) : key;
}

// A change the panel writes for the user: a refusal has no caller to take it, so it goes to
// the log and the value stays.
template <class F> void writeFromPanel(const QString& name, F&& change)
{
  try {
    change();
  } catch (const Exception& e) {
    writeLog(u"The bet panel's change of %1 was refused: %2"_s.arg(name, e.message()));
  }
}

} // namespace

void TGameRoomConfig::showBetPanel(TObject* aContainer)
{
  auto* row = dynamic_cast<TContainer*>(aContainer);
  TConfigSection* info = findSection(kInfo);
  if (!row || !info)
    return;
  // 2. The rank choice: plain rating units, then each group the user's rating reaches.
  auto* rank =
      dynamic_cast<TComboBox*>(row->AddKind(u"TComboBox"_s, {TVariant(u"rank"_s), TVariant(), TVariant(qint32(-1))}));
  if (!rank)
    return;
  rank->SetfontSize(kRankFontSize);
  const QString units = langText(u"runits"_s);
  QStringList items{units};
  IRoomHost* host = Interf();
  const TUser* me = host ? host->RoomUser() : dynamic_cast<TUser*>(Me);
  for (qint32 group = 1; me && group <= kHighestRankOffered && me->Rating().approximatedValue(group) >= 1; ++group)
    items << FormatText(langText(u"rank"_s + QString::number(group)), {TVariant(units)});
  rank->AddItems(items);
  rank->SetItemIndex(0);
  rank->setEnabled(false);
  const TLiveRef<TConfigSection> section(info);
  rank->SetParamEvent(TConfigNotifyEvent([section](TObject* sender) {
    auto* box = static_cast<TComboBox*>(sender);
    if (TConfigSection* owner = section.get())
      writeFromPanel(u"rank"_s, [&] { owner->pSetParamValue(u"rank", TVariant(quint32(box->GetItemIndex()))); });
  }));
  // 1. The bet edit: a number written to i__.bet, the rank enabled while the bet is not 0.
  auto* edit = dynamic_cast<TTextEdit*>(row->Find(u"edit"_s));
  if (!edit)
    return;
  edit->NativeEdit().setMaxLength(kBetDigits);
  const TLiveRef<TComboBox> rankRef(rank);
  edit->SetParamEvent(TConfigNotifyEvent([section, rankRef](TObject* sender) {
    bool ok = false;
    const uint bet = static_cast<TTextEdit*>(sender)->GetText().trimmed().toUInt(&ok);
    TConfigSection* owner = section.get();
    if (!ok || !owner)
      return;
    writeFromPanel(u"bet"_s, [&] { owner->pSetParamValue(u"bet", TVariant(quint32(bet))); });
    if (TComboBox* box = rankRef.get())
      box->setEnabled(bet != 0);
  }));
}
