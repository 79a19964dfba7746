// TXmpp: the client's XMPP connection to the service. It opens a TCP connection, upgrades
// it to TLS (never optional), authenticates with SASL PLAIN, binds the resource, opens the
// session and carries the custom request stanzas. Stanzas are written as text; the server's
// stream is cut by TStanzaReader and each piece parsed as a document of its own.
//
// One object per network thread, created, driven and freed by that thread alone; only
// Terminate and WaitResponde may be used from other threads. Events run on the owning thread.
//
// Deviations from the classic client this one replaces, all for safety:
//  - No credential is ever sent on a stream that is not encrypted. Features without
//    STARTTLS, a `proceed` in another namespace, a failed TLS handshake (the certificate is
//    verified, with SNI, against the configured names) and a stanza buffer above its cap close
//    the connection and are reported as a failed connection attempt (OnLogout(true) while the
//    state reads rsConnecting) before sign-in, or leave an online client without its link.
//    A `failure` on the unencrypted stream (a refused STARTTLS) closes the connection the same
//    way. The credential is bound to the id of the encrypted stream's header only.
//    STARTTLS offered again on the encrypted stream is ignored; so is a SASL `success` for which
//    no credential was sent, and an iq before authentication (it would otherwise count as the
//    session's answer and open the way for requests and pushes on an unverified stream).
//  - Custom request replies and pushes are taken only from the trusted senders; others are
//    dropped and logged.
//  - Every text put into a stanza is escaped (see XmlEscape.h).
//  - Roster, block-list and presence stanzas are taken only from the senders XmppPresence.cpp
//    lists; the others are dropped and logged. Messages and room presence likewise
//    (XmppMessages.cpp).
//  - The SASL response is one Base64 line.
//  - A connection closed or failed under the reader is handled like a refused link (above)
//    instead of raising from CheckReply; the reading pass takes in what the socket holds
//    first and then cuts it, so a stanza is handled in the pass it arrived in.
//  - A write that fails (error 764) is reported only once the text the server sent before the
//    link broke has been handled: a server that ends the stream with an error (a "conflict"
//    when another session takes the resource) and closes the link fails the writes that follow,
//    and its stream error, not the failed write, is what the owner hears. The failure is
//    reported at once when nothing from the server waits; else by the reading pass that handles
//    what waits, unless a stream error came with it or the link was closed meanwhile. Until
//    then nothing more is written.
//  - Each answer the sign-in waits for (the stream header and features, the STARTTLS, SASL,
//    bind and session answers) is awaited as long as the connection and the TLS handshake
//    are; a server that stays silent longer fails the connection attempt (OnLogout(true) while
//    the state reads rsConnecting), also after SASL success. A SASL failure or features
//    without mechanisms are answers: the connection then waits for its owner's decision.
#pragma once

#include "core/StrUtils.h"
#include "net/PresenceFields.h"
#include "net/StanzaReader.h"
#include "net/XmppOptions.h"
#include "net/XmppRoster.h"
#include "net/XmppTransport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pugi {
class xml_node;
}
class TNetLanguage;

// A delayed message's time stamp ("2024-05-01T10:00:00+02:00", "...Z"; fractions are not
// read), as UTC: the stamp's date and time less its offset. A known quirk kept as it is:
// the result is not turned into local time, unlike the receipt time of undelayed messages.
// None for text that is not such a stamp or names a date that does not exist.
std::optional<TDateTime> stampDateTime(const QString& text);
// The same, with the local time now for what stampDateTime refuses (an empty text too).
TDateTime ParseStamp(const QString& text);

enum class TXMPPReadyState { rsOffline, rsConnecting, rsAuthorization, rsOnline, rsUnauthorization, rsDisconnecting };

// Error codes raised through OnError.
enum TXmppErrorCode : int {
  kXmppErrorXmlData = 2,       // received text without any "<"
  kXmppErrorStream = 3,        // stream:error; text: the condition ("conflict")
  kXmppErrorSaslFailure = 4,   // authentication refused; text: the condition
  kXmppErrorNoMechanisms = 5,  // encrypted stream features without SASL mechanisms
  kXmppErrorPingTimeout = 114, // a ping still unanswered when the next is due; "ping-timeout"
  kXmppErrorPresence = 543,    // a presence asked for before authentication; "fail_send_presence"
  kXmppErrorSendFailed = 764,  // writing to the socket failed; text: why
};

class TXmpp {
public:
  using TNotifyEvent = std::function<void(TXmpp& sender)>;
  using TRosterEvent = std::function<void(TXmpp& sender, TRoster& item)>;
  using TRosterChangeEvent = std::function<void(TXmpp& sender, TRoster& item, TXMPPRosterChangeType rct)>;
  using TErrorEvent = std::function<void(TXmpp& sender, int code, const QString& errMsg)>;
  using TLogoutEvent = std::function<void(TXmpp& sender, bool autoAuthorize)>;
  using TReadyStateEvent = std::function<void(TXmpp& sender, TXMPPReadyState rs)>;
  using TReqOnEvent = std::function<void(TXmpp& sender,
                                         const QString& id,
                                         const QString& from,
                                         const QString& msg,
                                         const QString& rType,
                                         TDateTime timeStamp)>;
  using TChatMessageEvent = std::function<void(TXmpp& sender,
                                               const QString& from,
                                               const QString& subject,
                                               const QString& msgText,
                                               TDateTime timeStamp,
                                               TXMPPMessageType msgType)>;
  using TRoomPresenceEvent = std::function<void(TXmpp& sender, const QString& jid)>;
  using TRoomListEvent = std::function<void(TXmpp& sender, const QString& roomName)>;

  // Longest wait for the TCP connection, and for the knock at the probe port.
  static constexpr std::chrono::milliseconds kConnectTimeout{30000};
  static constexpr std::chrono::milliseconds kProbeTimeout{100};
  // Longest text one reading pass takes from the socket: the rest waits for the next pass,
  // so a flood cannot hold the network thread.
  static constexpr qsizetype kMaxReadPerPass = qsizetype(1) << 20;
  // Received text without a ">" is handed to the reader in parts of this size.
  static constexpr qsizetype kReadLineLength = 16 * 1024;
  // A piece at least this large gives the room it took in the buffers back once it has been
  // handled and kReleaseAfter has passed without another: such stanzas (content packages) are
  // rare, and what one took would otherwise stay with the program for the rest of its run,
  // while a burst of them (packages asked for one after the other) reuses the room.
  static constexpr qsizetype kLargePiece = qsizetype(1) << 20;
  static constexpr std::chrono::milliseconds kReleaseAfter{1000};

  // `network` and `language` must outlive the object; `language` may be null (keys are used).
  TXmpp(TXmppOptions options, TXmppNetwork& network, const TNetLanguage* language);
  ~TXmpp();
  TXmpp(const TXmpp&) = delete;
  TXmpp& operator=(const TXmpp&) = delete;

  // Connects and starts the stream; does nothing while connected.
  void Login();
  void Logout(bool withoutChangePresence);
  // After a sign-out that ended the stream (Logout(false)), also once terminated: takes in and
  // drops what the server still sends; true once the server ended its stream or the
  // connection (or reading failed), and when no connection is left.
  bool streamEnded();
  // Silences OnError, stops reading and drops an unfinished connection attempt. Any thread.
  void Terminate();
  bool Connected() const;
  // One reading pass: true when text was taken in and processing it raised nothing. Also while
  // not connected, the room a large stanza took goes back once due.
  bool CheckReply();
  // Whether the room of a large stanza is still kept (kReleaseAfter has not passed yet).
  bool keepsLargeRoom() const { return fLargeSince.has_value(); }
  // The longest wait for each answer of the sign-in: kConnectTimeout unless a test shortens it.
  void setAnswerTimeout(std::chrono::milliseconds timeout) { fAnswerTimeout = timeout; }
  // Requests and pings go out only once the credential was accepted on the encrypted stream;
  // before that their identifier is consumed and nothing is written.
  // Sends a custom request to the service; returns its identifier's number, consumed even
  // when nothing could be sent.
  quint32 GetRequest(const QString& data);
  // Sends a custom request of type set to any address.
  quint32 SendRequest(const QString& jid, const QString& data);
  // Sends a keep-alive ping; its result is consumed as the pong.
  void SendPing();
  // The keep-alive step: a ping, or error 114 when the previous one is still unanswered.
  void PeriodicallyPerform();

  // Roster, presence and blocking (the texts are escaped on the way out). Like requests,
  // block and unblock go out only once the credential was accepted.
  // The entry of a JID's local part; with `createIfNotExists` a new entry (OnRosterInsert).
  TRoster* FindRoster(const QString& jid, bool createIfNotExists);
  // Asks for the block list and the roster again; false (nothing sent) when not authenticated.
  bool reloadRosterList();
  void blockRoster(const QString& jid);
  void unblockRoster(const QString& jid);
  // Sends the own presence; error 543 when not authenticated.
  void SetPresence(TXMPPPresence presence, const QString& status, const QString& nickname);
  // Asks for a contact's presence; false (nothing sent) when not authenticated.
  bool FriendPresenceProbe(const QString& jid);
  TRosterList& RosterList() { return fRosterList; }

  // Messages and one multi-user chat room at a time (the texts are escaped on the way out).
  // Messages and JoinRoom go out only once the session is established.
  // A message with the next message identifier; the subject and the text are trimmed and
  // an empty subject is left out.
  void SendMessage(const QString& toJid, const QString& subject, const QString& msgText, TXMPPMessageType msgType);
  void SendPersonalMessage(const QString& toJid, const QString& msgText);
  // A group-chat message to the joined room; nothing when none is joined.
  void SendRoomMessage(const QString& msgText);
  // Joins the room of that name (its text before "@") on the conference service; nothing
  // while a room is joined, for an empty name, or while no conference service is known.
  void JoinRoom(const QString& roomName);
  // Asks to leave the joined room; the room stays joined until the server reports the own
  // departure.
  void LeaveRoom();
  // Asks the conference service for its rooms (OnRoomList); nothing while none is known.
  void GetRoomList();
  // A subscription presence (ptSubscribe, ptSubscribed, ptUnsubscribe, ptUnsubscribed);
  // false (nothing sent) for another type or when not authenticated.
  bool SendSubscribe(const QString& jid, const QString& status, TXMPPPresenceType pt);
  // Adds or removes a roster item (the JID lower-cased); false (nothing sent) when not
  // authenticated.
  bool RosterAdd(const QString& jid, const QString& nickname, const QString& group);
  bool RosterRemove(const QString& jid);
  // The joined room's JID ('' when none) and its occupants' JIDs.
  const QString& roomName() const { return FRoomName; }
  const QStringList& roomRoster() const { return FRoomRoster; }

  // Account.
  QString Host, Port, JabberID, Password, Resource = QStringLiteral("app"), IP;

  TXMPPReadyState ReadyState() const { return fReadyState; }
  TXMPPPresence Presence() const { return fPresence; }
  bool WaitResponde() const { return fWaitResponde.load(); }
  void setWaitResponde(bool value) { fWaitResponde.store(value); }
  bool authenticated() const { return FAuthd; }
  bool sessionEstablished() const { return FSessAuth; }
  // The full JID the server bound; the id and sender of the latest stream header.
  const QString& boundJid() const { return FJID; }
  const QString& streamId() const { return FSessID; }
  const QString& currentServer() const { return FCurServer; }
  bool encrypted() const { return FSocket && FSocket->encrypted(); }
  // The socket's descriptor to wait on for arriving data; -1 when there is none.
  int descriptor() const { return FSocket ? FSocket->descriptor() : -1; }

  // Whether the server answers pings (its service discovery lists urn:xmpp:ping).
  bool pingOffered() const { return FTimer; }
  // The multi-user chat service the server's discovery named; '' when none.
  const QString& conference() const { return FConference; }
  // Whether the common stanzas (presences) are read by the pull reader, without a document
  // (on by default). Tests turn it off to compare both readers on the same stream.
  void setPullReading(bool on) { fPullReading = on; }

  TErrorEvent OnError;
  TNotifyEvent OnLogin, OnRosterLoaded, OnReadyAuthd;
  TRosterEvent OnRosterInsert, OnRosterDelete;
  // An entry leaves the roster, row or not (the network thread's mirror follows it).
  TRosterEvent OnRosterRemoved;
  TRosterChangeEvent OnRosterChange;
  TLogoutEvent OnLogout;
  TReadyStateEvent OnReadyState;
  TReqOnEvent OnReqOn;
  TChatMessageEvent OnMessage;
  TRoomPresenceEvent OnUserJoinedRoom, OnUserLeftRoom;
  TRoomListEvent OnRoomList;

private:
  void setReadyState(TXMPPReadyState state, bool raiseEvent);
  void CreateSocket();
  void FreeSocket();
  void ResetSession();
  void StreamConnected();
  void StreamDisconnected();
  void dropConnection(const QString& reason);
  void failSignIn(const QString& reason);
  // The sign-in waits for the server's answer to what was just sent.
  void awaitAnswer();
  bool answerOverdue() const;
  void Send(const QByteArray& text);
  // A write failed: reported now, or left for the reading pass while the server's text waits.
  void sendFailed(const QString& why);
  // Reports the write failure still pending, if any (error 764).
  void reportSendFailure();
  // Hands the received text to the reader and handles the complete pieces; see CheckReply.
  bool takeInInput();
  void DoError(int code, const QString& text);
  QByteArray NextId();
  void OpenStream(const QString& receiver);

  // Hands over the first `size` bytes of the received text waiting in the reader.
  bool FeedBuffer(qsizetype size);
  // After a large piece: the reader's, the document's and the pull reader's room goes back, and the
  // allocator returns its free pages.
  void releaseMemory();
  void ParseElement(QByteArrayView piece);
  void ProcessStanza(const pugi::xml_node& node);
  void ProcessFeatures(const pugi::xml_node& node);
  void ProcessProceed(const pugi::xml_node& node);
  void AuthPlain();
  void Bind();
  void StartSession();
  void ProcessIq(const pugi::xml_node& node);
  void ProcessBindResult(const pugi::xml_node& node);
  void ProcessRequest(const pugi::xml_node& node, const pugi::xml_node& reqts, const QString& type);
  void StartDiscovery();
  void ProcessQuery(const pugi::xml_node& node, const pugi::xml_node& query);
  void ProcessBlocking(const pugi::xml_node& node, const pugi::xml_node& list, int blocked);
  void ProcessRosterItems(const pugi::xml_node& element, int blocked);
  void ProcessPresence(const pugi::xml_node& node);
  // Handles `piece` without a document when it is a presence the pull reader takes
  // (PresenceFields.h); false, with nothing done, when the document is to read it.
  bool pullPresence(QByteArrayView piece);
  // Handles a presence read by either reader; `node` is its document's element, or nullptr for
  // the pull reader's. False, with nothing done, for a presence only the document can serve
  // (a joined room's).
  bool processPresence(const TPresenceFields& presence, const pugi::xml_node* node);
  // FindRoster for a JID given as a view.
  TRoster* findRoster(QStringView jid, bool createIfNotExists);
  // The same with the key of `jid` known (rosterLookupKeyView(jid)).
  TRoster* findRoster(QStringView jid, QStringView key, bool createIfNotExists);
  void ProcessRoomPresence(const pugi::xml_node& node, TXMPPPresenceType type);
  void ProcessRoomList(const pugi::xml_node& query);
  void ProcessMessage(const pugi::xml_node& node);
  // A message comes from the account itself, the service's domain or the joined room.
  bool isMessageSender(const QString& bareJid) const;
  bool isJoinedRoom(QStringView bareJid) const;
  // Messages and room entry wait for the session.
  bool sessionOpen() const;
  QByteArray NextMessageId();
  void sendChat(const QString& toJid, const QString& subject, const QString& msgText, TXMPPMessageType msgType);
  // Roster and block-list stanzas are the account's own: without `from`, or from its bare JID.
  bool isOwnAccountSender(const QString& from) const;
  // A contact's presence comes from the service's domain.
  bool isServiceDomain(QStringView bareJid) const;
  // The same for the domain part itself.
  bool isServiceHost(QStringView domain) const;
  void dropStanza(const char* what, const QString& from) const;
  bool isTrustedSender(const QString& from) const;
  bool mayRequest() const;
  QString translate(const char* key) const;

  const TXmppOptions fOptions;
  TXmppNetwork& fNetwork;
  const TNetLanguage* fLanguage;

  std::unique_ptr<TXmppTransport> FSocket;
  std::atomic<bool> fTerminated{false};
  std::atomic<bool> fWaitResponde{false};
  std::chrono::milliseconds fAnswerTimeout = kConnectTimeout;
  // When the awaited sign-in answer is overdue; none while no answer is awaited.
  std::optional<std::chrono::steady_clock::time_point> fAnswerDeadline;
  QString fLastPing;             // identifier of the unanswered ping; '' when none
  bool fRosterRequested = false; // block list and roster asked for on this connection
  bool FTimer = false;           // the server answers pings; never cleared
  bool FPresenceSet = false;     // a presence other than offline went out on this connection
  QString FConference;           // the multi-user chat service found by discovery
  QString FCurServer;            // `from` of the latest stream header
  bool FAuthd = false;           // SASL succeeded on this connection
  bool FSessAuth = false;        // resource bound and session started
  bool FPLAIN = false;           // PLAIN is to be used
  bool fAuthSent = false;        // a credential went out on this connection
  bool fRestarted = false;       // TLS started: the rest of the current piece is dropped
  bool fPiecesLeft = false;      // a pass stopped at a piece that could not be parsed
  bool fFeeding = false;         // received pieces are being handled (FeedBuffer runs)
  // Why a write on this connection failed, while that is not reported yet.
  std::optional<QString> fSendFailure;
  // When the last piece of at least kLargePiece bytes was cut; none once its room went back.
  std::optional<std::chrono::steady_clock::time_point> fLargeSince;
  QString FSessID;         // `id` of the latest stream header
  QString FJID;            // full JID from resource binding
  quint32 FMYID = 0;       // stanza identifier counter
  quint32 FMSGID = 0;      // message identifier counter
  QString FRoomName;       // JID of the joined room; '' when none
  QStringList FRoomRoster; // the joined room's occupants' JIDs
  TXMPPReadyState fReadyState = TXMPPReadyState::rsOffline;
  TXMPPPresence fPresence = TXMPPPresence::psOffline;
  // Received text: what is handed over and not yet cut into pieces, and behind it what
  // waits to be handed over.
  TStanzaReader fReader;
  std::string fDocText;          // the piece being parsed, wrapped; its capacity is kept up to a large piece
  bool fPullReading = true;      // common stanzas are read without a document (see setPullReading)
  TPresenceTexts fPresenceTexts; // the pull reader's decoded texts; their capacity is kept
  TRosterList fRosterList;
};
