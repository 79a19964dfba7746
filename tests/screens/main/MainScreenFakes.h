// Fakes of what the main screen drives: the main window (three status panels, what it was
// asked in the trace) and the network thread (its key, login and state set by the test, its
// calls in the trace; once stopped it goes away after a number of looks).
#pragma once

#include "net/XmppRoster.h"
#include "screens/main/MainInterf.h"
#include "scripter/ClassBuilder.h"
#include "tests/screens/base/ScreenFakes.h"

#include <QStringList>

#include <array>
#include <optional>

namespace screen_fakes {

class TFakeMainWindow : public IMainWindow {
public:
  QStringList Panels{u"p0"_s, u"p1"_s, u"p2"_s};
  QList<int> Widths{0, 0, 0};
  int Width = 600;
  bool FriendList = false;

  int StatusPanelCount() const override { return int(Panels.size()); }
  QString StatusText(int aPanel) const override { return Panels.value(aPanel); }
  void SetStatusText(int aPanel, const QString& aText) override { Panels[aPanel] = aText; }
  void SetStatusPanelWidth(int aPanel, int aWidth) override { Widths[aPanel] = aWidth; }
  void RepaintStatusBar() override {}
  int ClientWidth() const override { return Width; }
  void Localize() override {}
  void ShowOrRaise() override { trace() << u"window show"_s; }
  void HideTrayWindow() override {}
  bool FriendListBound() const override { return FriendList || Lists[0]; }
  void ForgetFriendList() override { Lists[0] = nullptr; }
  TListView* ListView(TMainListKind aKind) const override { return Lists[std::size_t(aKind)]; }
  void SetListView(TMainListKind aKind, TListView* aList) override { Lists[std::size_t(aKind)] = aList; }
  // The bound list views by kind (the test or the script owns them).
  std::array<TListView*, 4> Lists{};
};

class TFakeMainNetwork : public IMainNetwork {
public:
  bool Present = true;
  bool Stopped = false;
  // How many looks at a stopped thread pass before it has gone.
  int LooksUntilGone = 3;
  // The looks at the thread (Exists) while it was stopped, in virtual milliseconds.
  QList<qint64> Looks;
  std::function<qint64()> Clock;
  quint32 Key = 0;
  QString CurrentLogin = u"79001234567"_s;
  QString SharedLogin = u"70000000000"_s;
  bool Active = false;
  bool SignedInOwn = false;
  TXMPPReadyState State = TXMPPReadyState::rsOffline;
  bool HasSentPresence = false;
  TXMPPPresence Sent = TXMPPPresence::psOffline;
  std::function<void(const QString&)> Pushes;

  bool Exists() const override
  {
    // One look per moment of the clock: a step may ask more than once.
    const qint64 now = Clock ? Clock() : 0;
    if (Present && Stopped && (Looks.isEmpty() || Looks.last() != now)) {
      auto* self = const_cast<TFakeMainNetwork*>(this);
      self->Looks << now;
      if (--self->LooksUntilGone < 0)
        self->Present = false;
    }
    return Present;
  }
  bool Terminated() const override { return Stopped; }
  void Stop() override
  {
    trace() << u"net stop"_s;
    Stopped = true;
  }
  // Whether Create makes no thread (the service's values are unusable).
  bool CreateFails = false;
  void Create(std::function<void(const QString&)> aPushHandler) override
  {
    trace() << u"net create"_s;
    Present = !CreateFails;
    Stopped = false;
    CurrentLogin.clear();
    Pushes = std::move(aPushHandler);
  }
  QString Login() const override { return CurrentLogin; }
  bool IsSharedLogin(const QString& aLogin) const override { return aLogin == SharedLogin; }
  quint32 ReadLoginToken() override { return Key; }
  quint32 ReadLoginToken(const QString&) override { return Key; }
  void SaveLoginToken(const QString& aToken) override { trace() << u"net token "_s + aToken; }
  void SetAccount(const QString& aLogin, quint32 aCode) override
  {
    trace() << u"net account %1 %2"_s.arg(aLogin).arg(aCode);
  }
  bool IsConnectionActive() const override { return Active; }
  bool IsSignedIn() const override { return SignedInOwn; }
  TXMPPReadyState ReadyState() const override { return State; }
  bool PresenceSent(TXMPPPresence& aPresence) const override
  {
    aPresence = Sent;
    return HasSentPresence;
  }
  void ClearFriendList() override { trace() << u"net clear friends"_s; }
  // Whether RefreshFriendList goes into the trace ("net refresh friends").
  bool TraceRefresh = false;
  void RefreshFriendList() override
  {
    if (TraceRefresh)
      trace() << u"net refresh friends"_s;
  }
  void UpdatePresence() override { trace() << u"net presence"_s; }
  TRoster* RosterByJID(const QString& aJid) const override
  {
    for (const auto& entry : Roster)
      if (entry->JID() == aJid)
        return entry.get();
    return nullptr;
  }
  TRoster* RosterByItem(int aRow) override { return RosterByJID(Rows.value(aRow)); }
  // The roster commands are traced; each answers whether the roster holds the JID, or
  // CommandResult when set.
  bool ReloadRoster() override
  {
    trace() << u"net reload roster"_s;
    return CommandResult.value_or(true);
  }
  bool RemoveFriend(const QString& aJid) override { return command(u"net remove "_s + aJid, aJid); }
  bool RenameFriend(const QString& aJid, const QString& aName) override
  {
    return command(u"net rename "_s + aJid + u' ' + aName, aJid);
  }
  bool BlockUser(const QString& aJid) override { return command(u"net block "_s + aJid, aJid); }
  bool UnblockUser(const QString& aJid) override { return command(u"net unblock "_s + aJid, aJid); }
  // Adds a roster entry.
  TRoster& AddFriend(const QString& aJid, const QString& aName, TXMPPSubscribe aSubscribe, bool aBlocked = false)
  {
    TRosterEntry entry;
    entry.JID = aJid;
    entry.Name = aName;
    entry.Subscribe = aSubscribe;
    entry.Blocked = aBlocked;
    Roster.push_back(std::make_unique<TRoster>(entry));
    return *Roster.back();
  }
  std::vector<std::unique_ptr<TRoster>> Roster;
  // The JID shown in each row of the friend list.
  QStringList Rows;
  std::optional<bool> CommandResult;
  // Web sign-ins that never start; their owners as given.
  TAltAuth* StartAltAuth(IAltAuthScreen& aOwner, TAltAuthMode, TAltAuth::TCallback, TAltAuth::TCallback) override
  {
    AltAuths.push_back(std::make_unique<TAltAuth>());
    AltAuthOwners << &aOwner;
    return AltAuths.back().get();
  }
  std::vector<std::unique_ptr<TAltAuth>> AltAuths;
  QList<IAltAuthScreen*> AltAuthOwners;

private:
  bool command(const QString& aTrace, const QString& aJid)
  {
    trace() << aTrace;
    return CommandResult.value_or(RosterByJID(aJid) != nullptr);
  }
};

// The main screen with its sounds in the trace, whose engines get the test routines.
class TTestMainScreen : public TMainInterf {
public:
  using TMainInterf::Logout;
  using TMainInterf::TMainInterf;

  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TTestMainScreen>(u"TTestMainScreen"_s, u"tests"_s, &TMainInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }

protected:
  void PrepareParser(TScriptEngine& aParser) override
  {
    TMainInterf::PrepareParser(aParser);
    if (engineSetup())
      engineSetup()(aParser);
  }
  void playSound(const QString& aFileName) override { trace() << u"sound "_s + aFileName; }
};

} // namespace screen_fakes
