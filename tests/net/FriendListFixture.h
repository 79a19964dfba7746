// What the friend list's suites share: the main window's friend list view on the headless
// backend, the sounds played, and the program values the friend list reads (the signed-in
// flag, the special logins, the $ts$ value), set for one test and put back after it.
#pragma once

#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/lists/ListView.h"
#include "net/FriendList.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <memory>

namespace friendlist {

using namespace Qt::StringLiterals;

// The sounds played through the global sound store, in order.
class TRecordingSounds : public ISoundStore {
public:
  void playFromStart(const QString& fileName) override { played += fileName; }
  QStringList played;
};

// A friend list view in a form of the installed platform.
class TFriendListView {
public:
  explicit TFriendListView(TGuiPlatform& platform)
      : fForm(platform.createNativeControl(TNativeKind::Form)),
        fRoot(*fForm, u"root"_s, TPanelPlace{false, true, 0, 0, 300, 200})
  {
    fForm->setBounds(QRect(0, 0, 300, 200));
    list = static_cast<TListView*>(fRoot.AddControl(std::make_unique<TListView>(&fRoot, u"friends"_s)));
    list->AddColumn(QString());
  }
  // "caption|status" of each row, in order.
  QStringList rows() const
  {
    QStringList texts;
    for (qint32 k = 0; k < list->Count(); ++k)
      texts += list->GetItem(k) + u'|' + list->SubItem(k, 0);
    return texts;
  }

private:
  std::unique_ptr<TNativeControl> fForm;
  TPanel fRoot;

public:
  TListView* list = nullptr;
};

// The program values of one test: signed in, no special logins, no $ts$ value, the sounds
// recorded; all put back when it goes.
class TProgramValues {
public:
  TProgramValues()
      : fSignedIn(SignedIn), fShare(ShareFriendLogins), fTs(MainScreenValues.tsValue), fSounds(GlobalSounds)
  {
    SignedIn = true;
    ShareFriendLogins.clear();
    MainScreenValues.tsValue = 0;
    GlobalSounds = &sounds;
  }
  ~TProgramValues()
  {
    SignedIn = fSignedIn;
    ShareFriendLogins = fShare;
    MainScreenValues.tsValue = fTs;
    GlobalSounds = fSounds;
  }
  TProgramValues(const TProgramValues&) = delete;
  TProgramValues& operator=(const TProgramValues&) = delete;

  TRecordingSounds sounds;

private:
  bool fSignedIn;
  QStringList fShare;
  qint32 fTs;
  ISoundStore* fSounds;
};

} // namespace friendlist
