// Fakes of what the parameter model needs of the layers above it: a room configuration, a
// user, a control, and card, dice and board data of three elements each with their items.
#pragma once

#include "config/ConfigLinks.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "core/Object.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

// A room configuration: answers the room queries from its fields and keeps its log.
class TFakeRoomConfig : public TConfigManager {
public:
  using TConfigManager::TConfigManager;
  void Log(const QString& aText) override { logged.append(aText); }
  qint32 applyMode() const override { return fApplyMode; }
  bool isDevelopmentServer() const override { return fDevelopmentServer; }
  bool isGameRealStart() const override { return fRealStart; }

  QStringList logged;
  qint32 fApplyMode = 0;
  bool fDevelopmentServer = false;
  bool fRealStart = true;
};

class TFakeUser : public TObject, public IConfigUser {
public:
  explicit TFakeUser(bool me) : fMe(me) {}
  bool isMe() const override { return fMe; }

private:
  bool fMe;
};

class TFakeControl : public TObject, public IConfigParamControl {
public:
  explicit TFakeControl(bool gameData) : fGameData(gameData) {}
  void paramReleased() override { ++released; }
  bool isGameDataControl() const override { return fGameData; }
  void Update() override { ++updates; }

  int released = 0;
  int updates = 0;

private:
  bool fGameData;
};

class TFakeExData;

class TFakeExDataItem : public TObject, public IConfigExDataItem {
public:
  TFakeExDataItem(TFakeExData* data, TConfigParam* param, bool isPrivate)
      : fData(data), fParam(param), privateData(isPrivate)
  {}
  IConfigExData* exData() const override;
  TConfigParam* ownParam() const override { return fParam; }
  void halfSynch() override { half = true; }
  void stepSynch() override { step = true; }

  TFakeExData* fData;
  TConfigParam* fParam;
  bool privateData;
  bool half = false;
  bool step = false;
};

// Game data of one kind ("cards", "dice", "board") with three elements; owns its items.
class TFakeExData : public TObject, public IConfigExData {
public:
  explicit TFakeExData(const char* kind) : fKind(kind) {}
  IConfigExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override
  {
    fItems.push_back(std::make_unique<TFakeExDataItem>(this, aParam, aPrivateDataExists));
    return fItems.back().get();
  }
  void Remove(IConfigExDataItem* aItem) override
  {
    std::erase_if(fItems, [&](const auto& item) { return item.get() == aItem; });
  }
  qint32 GetCount() const override { return 3; }
  qsizetype itemCount() const { return qsizetype(fItems.size()); }
  TFakeExDataItem* item(qsizetype index) const { return fItems[size_t(index)].get(); }

  const char* fKind;

private:
  std::vector<std::unique_ptr<TFakeExDataItem>> fItems;
};

inline IConfigExData* TFakeExDataItem::exData() const
{
  return fData;
}
