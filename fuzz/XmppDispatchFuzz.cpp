// Fuzz target of the stanza dispatch once a session is established: a TXmpp client signs in
// over an in-memory channel, then reads the input as the server's stanzas, its 0xFF bytes
// marking where one read ends and the next begins. Its roster events keep a mirror as the
// network thread does; after every read the mirror must hold the client's roster entry for
// entry, and a few of the client's own operations run between reads. The same input runs
// twice, with and without the pull reader of common stanzas: both runs must raise the same
// roster events with the same entries, in the same order. A broken invariant aborts; anything
// else the input causes must end quietly.
#include "fuzz/XmppChunkChannel.h"
#include "net/RosterMirror.h"
#include "net/Xmpp.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// The server's side of a sign-in, one read each, up to the established session.
const char* const kSignIn[] = {
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' id='a' from='vynd.test' "
    "version='1.0'><stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>",
    "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>",
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' id='b' from='vynd.test' "
    "version='1.0'><stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN"
    "</mechanism></mechanisms></stream:features>",
    "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>",
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' id='c' from='vynd.test' "
    "version='1.0'><stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>",
    "<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>1@vynd.test/app</jid>"
    "</bind></iq>",
    "<iq type='result' id='00000002'/>",
};
constexpr size_t kSignInReads = sizeof kSignIn / sizeof kSignIn[0];

// The mirror holds the client's entries, in order, field for field.
void requireMirrored(TXmpp& xmpp, const TRosterMirror& mirror)
{
  TRosterList& list = xmpp.RosterList();
  require(mirror.count() == list.Count());
  for (qsizetype i = 0; i < list.Count(); ++i) {
    const TRosterEntry& a = list.pgetRoster(i)->snapshot();
    const TRoster* b = mirror.at(i);
    require(b && b->Key() == a.Key && b->JID() == a.JID && b->Name() == a.Name && b->Presence() == a.Presence
            && b->Subscribe() == a.Subscribe && b->Blocked() == a.Blocked && b->Resource() == a.Resource);
  }
}

// A roster event and its entry, as a line of the run's record.
QString recordOf(const char* what, const TRoster& entry)
{
  const TRosterEntry& e = entry.snapshot();
  return QString::fromLatin1(what) + u'|' + e.JID + u'|' + e.Name + u'|' + e.Group + u'|' + e.Resource + u'|' + e.Status
         + u'|' + QString::number(int(e.Presence)) + u'|' + QString::number(int(e.Subscribe)) + u'|'
         + QString::number(int(e.Blocked));
}

// One run over the input; its roster events in order.
QStringList drive(const std::vector<std::string>& chunks, bool pullReading)
{
  QStringList record;
  TXmppOptions options;
  options.domain = QStringLiteral("vynd.test");
  options.tlsNames = options.trustedSenders = QStringList{QStringLiteral("vynd.test")};
  TChunkNetwork network(chunks, false);
  TRosterMirror mirror;
  {
    TXmpp xmpp(options, network, nullptr);
    xmpp.setPullReading(pullReading);
    xmpp.Host = QStringLiteral("vynd.test");
    xmpp.Port = QStringLiteral("4333");
    xmpp.JabberID = QStringLiteral("1@vynd.test");
    xmpp.Password = QStringLiteral("p");
    xmpp.OnRosterInsert = [&](TXmpp&, TRoster& entry) {
      mirror.apply(entry.snapshot());
      record += recordOf("insert", entry);
    };
    xmpp.OnRosterChange = [&](TXmpp&, TRoster& entry, TXMPPRosterChangeType change) {
      mirror.apply(entry.snapshot());
      record += recordOf("change", entry) + u'|' + QString::number(int(change));
    };
    xmpp.OnRosterDelete = [&](TXmpp&, TRoster& entry) {
      mirror.apply(entry.snapshot());
      record += recordOf("delete", entry);
    };
    xmpp.OnRosterRemoved = [&](TXmpp&, TRoster& entry) {
      mirror.remove(entry.Key());
      record += recordOf("removed", entry);
    };
    // A row for every entry the friend list would show, so deletions release rows too.
    xmpp.OnReadyAuthd = [](TXmpp& x) {
      x.SetPresence(TXMPPPresence::psChat, QStringLiteral("#"), QStringLiteral("n"));
    };
    xmpp.Login();
    for (size_t pass = 0; pass < kSignInReads; ++pass)
      xmpp.CheckReply();
    require(xmpp.sessionEstablished());
    for (size_t pass = kSignInReads; pass <= chunks.size() && xmpp.Connected(); ++pass) {
      xmpp.CheckReply();
      requireMirrored(xmpp, mirror);
      switch (pass % 4) {
      case 0: xmpp.PeriodicallyPerform(); break;
      case 1: xmpp.FriendPresenceProbe(QStringLiteral("bob@vynd.test")); break;
      case 2:
        if (TRoster* first = xmpp.RosterList().pgetRoster(0))
          first->SetData(qint64(pass));
        break;
      case 3: xmpp.reloadRosterList(); break;
      }
    }
    xmpp.Logout(false);
  }
  // The client's end clears its roster, and the mirror with it.
  require(mirror.count() == 0);
  return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::vector<std::string> chunks =
      splitReads(data, size, std::vector<std::string>(kSignIn, kSignIn + kSignInReads));
  require(drive(chunks, true) == drive(chunks, false));
  return 0;
}
