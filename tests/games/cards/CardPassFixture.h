// Card data on real room screens (the rooms' headless harness) for the update pass, the card
// events, the card sounds and animations and the move query: a serving development room or a
// client room of the service, a card data with its parameters registered as a room registers
// them, items in a section of their own (bound to a player when asked), and a recording stand-in
// for the card pictures and sounds.
#pragma once

#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "cross_controls/forms/ContainerAnimation.h"
#include "games/GameRoomLinks.h"
#include "games/GameScripts.h"
#include "games/cards/Card.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExDataMover.h"
#include "media/AnimationManager.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/cards/AnimationsOn.h"
#include "tests/rooms/RoomInterfFixture.h"
#include "tests/rooms/RoomPackage.h"

#include <initializer_list>
#include <memory>

namespace card_pass_test {

using namespace Qt::StringLiterals;
using C = TControlRequestMode;

// A room screen that is also a game room screen, its game's start set by tests.
class TCardGameRoom : public TCustomRoomInterf, public IGameDataScreen {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  bool isGameViewActive() const override { return true; }
  bool isGameStarted() const override { return Started; }
  bool Started = true;
};

// The card sounds, as text: "pick", "turn", "threw", "move".
class TRecordingMedia : public ICardMedia {
public:
  void SoundCardPickPlay() override { Sounds.append(u"pick"_s); }
  void SoundCardTurnPlay() override { Sounds.append(u"turn"_s); }
  void SoundCardThrewPlay() override { Sounds.append(u"threw"_s); }
  void SoundCardMovePlay() override { Sounds.append(u"move"_s); }
  QStringList Sounds;
};

// While it lives, the room applies changes as trusted data (a serving step or a received
// synchronisation): a deck is built before the data is done, when no change query judges it yet.
class TTrustedChanges {
public:
  explicit TTrustedChanges(TCustomRoomInterf& aRoom) : fConfig(*aRoom.Room()) { fConfig.setApplyMode(2); }
  ~TTrustedChanges() { fConfig.setApplyMode(0); }
  TTrustedChanges(const TTrustedChanges&) = delete;
  TTrustedChanges& operator=(const TTrustedChanges&) = delete;

private:
  TCustomRoomConfig& fConfig;
};

class CardPassFixture : public room_test::RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      RegisterCardsExDataScripts(GetScriptGlobal());
      RegisterCardsExDataMoverScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
  }

  using TAnimationsOn = card_animation_test::TAnimationsOn;
  void TearDown() override
  {
    if (fEngine)
      fEngine->Close();
    fEngine.reset();
    if (TCardsExData* data = fData.get())
      data->SetMedia(nullptr);
    RoomInterfFixture::TearDown();
  }

  // A managing development room (the serving instance), its settings confirmed.
  template <class R = TCustomRoomInterf> R* servingRoom()
  {
    auto* room = open<R>(u"@cardpass"_s, C::crmInternet, 0);
    drain();
    confirmSettings(*room);
    return room;
  }
  // A room of the service on a member that does not serve it, its package cached and the
  // service's wire standing by, so that it stays open while the queue runs.
  template <class R = TCustomRoomInterf> R* clientRoom()
  {
    writeRoomCache(u"rcus_cardpass"_s,
                   room_fixtures::folderPackageText(QStringLiteral(VYND_TEST_DATA "/dev/rcus/cardpass"), u"en"_s));
    wire();
    auto* room = open<R>(u"cardpass"_s, C::crmInternet, 5);
    drain();
    return room;
  }

  // Card data on the room with its parameters registered and the recording media.
  TCardsExData& dataOn(TCustomRoomInterf& aRoom)
  {
    auto made = std::make_unique<TCardsExData>(&aRoom, u"cards"_s);
    made->SetOnPrepareParams([&aRoom](ICustomExData& prepared) { aRoom.prepareParamsExData(prepared); });
    auto& data = static_cast<TCardsExData&>(aRoom.AddExData(std::move(made)));
    data.registerParams();
    data.SetMedia(&Media);
    fData.reset(&data);
    return data;
  }
  // An item named aName in the section aSection (made when missing), whose player is aPlayer.
  static TCardsExDataItem& itemOn(TCustomRoomInterf& aRoom,
                                  TCardsExData& aData,
                                  const QString& aName,
                                  const QString& aSection = u"tst"_s,
                                  TObject* aPlayer = nullptr)
  {
    TConfigSection* section = aRoom.Room()->get(aSection);
    if (aPlayer)
      section->setPlayer(aPlayer);
    TConfigParam* param =
        section->addGlobalParam(aName, TConfigParamType::cpExData, static_cast<TObject*>(&aData), false);
    return *dynamic_cast<TCardsExDataItem*>(param->Obj());
  }
  // aCount cards dealt into aItem before the data is done, values from aFirstValue up (suit 0,
  // data 0), their faces shown when aShown.
  static void
  deal(TCustomRoomInterf& aRoom, TCardsExDataItem& aItem, int aCount, bool aShown = false, int aFirstValue = 0)
  {
    const TTrustedChanges trusted(aRoom);
    for (int i = 0; i < aCount; ++i)
      aItem.Add(aShown, aFirstValue + i, 0, 0);
  }
  // The data done and updated once, and the events of that first pass run.
  void start(TCardsExData& aData)
  {
    aData.Done();
    aData.UpdateData();
    drain();
  }
  static TVariant words(std::initializer_list<qint64> aWords)
  {
    QList<TVariant> items;
    for (const qint64 word : aWords)
      items.append(TVariant(word));
    return TVariant::array(varVariant, items);
  }
  // The words arrive as a synchronisation applies them (trusted), and the screen's game data
  // update follows.
  static void receive(TCustomRoomInterf& aRoom, TCardsExDataItem& aItem, const TVariant& aWords)
  {
    {
      const TTrustedChanges trusted(aRoom);
      aItem.Param()->SetValue(aWords);
    }
    aItem.CardsOwner()->UpdateData();
  }
  // The script engine running aScript with the data published as "data", each card as "c<global
  // index>", and the function CardNo(o: TObject): integer that gives a card's global index (-1:
  // none) ahead of the script.
  TScriptEngine& script(const QString& aScript, TCardsExData& aData)
  {
    QString prefix = u"function CardNo(o: TObject): integer; begin result := -1;\n"_s;
    for (qint32 i = 0; i < aData.CardCount(); ++i)
      prefix += u"  if o = c%1 then result := %1;\n"_s.arg(i);
    prefix += u"end;\n"_s;
    fEngine = std::make_unique<TScriptEngine>(prefix + aScript);
    fEngine->Publish(u"data"_s, &aData);
    for (qint32 i = 0; i < aData.CardCount(); ++i)
      fEngine->Publish(u"c%1"_s.arg(i), aData.CardAt(i));
    fEngine->Run();
    return *fEngine;
  }

  TRecordingMedia Media;

private:
  std::unique_ptr<TScriptEngine> fEngine;
  TLiveRef<TCardsExData> fData;
};

} // namespace card_pass_test
