// The XMPP connection: see Xmpp.h.
#include "net/Xmpp.h"

#include "core/Codecs.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "net/NetSettings.h"
#include "net/XmlDom.h"
#include "net/XmlEscape.h"

#include <QScopedValueRollback>

#include <cstring>
#include <string_view>
#include <utility>

#include <malloc.h>

#include <pugixml.hpp>

namespace {

constexpr char kTlsNamespace[] = "urn:ietf:params:xml:ns:xmpp-tls";
constexpr char kStreamsNamespace[] = "http://etherx.jabber.org/streams";
constexpr char kGoogleAuthNamespace[] = "http://www.google.com/talk/protocol/auth";
constexpr char kPingNamespace[] = "urn:xmpp:ping";

// A parsed piece was not well formed.
class EXmlPieceError : public Exception {
public:
  using Exception::Exception;
};

QByteArray attr(const QString& text)
{
  return xmlEscape(text, TXmlTextKind::Attribute);
}

QByteArray content(const QString& text)
{
  return xmlEscape(text, TXmlTextKind::Content);
}

// Text received from the network as it goes into the log: one line, and short, so a peer
// cannot fill the log or forge entries with it.
constexpr qsizetype kMaxLoggedText = 256;

QString forLog(const QString& text)
{
  QString line = text.left(kMaxLoggedText);
  for (QChar& c : line)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      c = u'?';
  if (text.size() > kMaxLoggedText)
    line += QStringLiteral("...");
  return line;
}

} // namespace

TXmpp::TXmpp(TXmppOptions options, TXmppNetwork& network, const TNetLanguage* language)
    : fOptions(std::move(options)), fNetwork(network), fLanguage(language)
{
  fRosterList.OnInsert = [this](TRoster& item) {
    if (OnRosterInsert)
      OnRosterInsert(*this, item);
  };
  fRosterList.OnDelete = [this](TRoster& item) {
    if (OnRosterDelete)
      OnRosterDelete(*this, item);
  };
  fRosterList.OnRemoved = [this](TRoster& item) {
    if (OnRosterRemoved)
      OnRosterRemoved(*this, item);
  };
  fRosterList.OnChange = [this](TRoster& item, TXMPPRosterChangeType rct) {
    if (OnRosterChange)
      OnRosterChange(*this, item, rct);
  };
}

TXmpp::~TXmpp()
{
  try {
    Logout(true);
  } catch (...) {
  }
  FreeSocket();
  fRosterList.Clear(); // while the client is whole: the handlers still see it
}

QString TXmpp::translate(const char* key) const
{
  const QString k = QString::fromLatin1(key);
  return fLanguage ? fLanguage->text(k) : k;
}

void TXmpp::setReadyState(TXMPPReadyState state, bool raiseEvent)
{
  fReadyState = state;
  if (raiseEvent && OnReadyState)
    OnReadyState(*this, state);
}

void TXmpp::CreateSocket()
{
  if (!FSocket)
    FSocket = fNetwork.createTransport();
}

void TXmpp::FreeSocket()
{
  if (FSocket)
    FSocket->close();
  FSocket.reset();
  // A write failure goes with its link: whoever closed the link reports its end.
  fSendFailure.reset();
}

void TXmpp::ResetSession()
{
  FAuthd = FSessAuth = FPLAIN = fAuthSent = false;
  FCurServer.clear();
  FSessID.clear();
  FJID.clear();
  FMYID = 0;
  FMSGID = 0;
  fLastPing.clear();
  FPresenceSet = false;
  FConference.clear();
  fReader.clear();
  fPiecesLeft = false;
  fSendFailure.reset();
  fAnswerDeadline.reset();
}

bool TXmpp::Connected() const
{
  return FSocket && !fTerminated.load() && FSocket->connected();
}

void TXmpp::Terminate()
{
  // The owning thread notices the flag in every wait (connect, handshake) and every pass.
  fTerminated.store(true);
}

void TXmpp::DoError(int code, const QString& text)
{
  if (fTerminated.load() || !OnError)
    return;
  OnError(*this, code, text);
}

void TXmpp::Send(const QByteArray& text)
{
  // After a failed write nothing more goes out on the link until the failure is reported.
  if (!FSocket || fSendFailure)
    return;
  try {
    FSocket->write(text);
  } catch (const ESocketError& e) {
    sendFailed(e.message());
  }
}

// A write fails once the server has closed or reset the link, and everything the server sent
// before that is then already on this side: the failure waits until that text is handled, so
// that a stream error the server ended the link with is heard first (and instead).
void TXmpp::sendFailed(const QString& why)
{
  fSendFailure = why;
  // Inside a reading pass, the pass reports it once its pieces are handled (see CheckReply).
  if (fFeeding)
    return;
  // The text that arrived: only appended here, and handled by the next reading pass.
  QString error;
  FSocket->readAvailable(fReader.receiveBuffer(), kMaxReadPerPass, error);
  if (fReader.waiting().isEmpty() && fReader.bufferedSize() == 0 && !fPiecesLeft)
    reportSendFailure();
}

void TXmpp::reportSendFailure()
{
  if (const std::optional<QString> why = std::exchange(fSendFailure, std::nullopt))
    DoError(kXmppErrorSendFailed, *why);
}

QByteArray TXmpp::NextId()
{
  ++FMYID;
  return QByteArray::number(FMYID).rightJustified(8, '0');
}

void TXmpp::OpenStream(const QString& receiver)
{
  // Two blanks before `xmlns=` and before `version=`: the header the service knows.
  Send("<stream:stream to=\"" + attr(receiver) + "\"  xmlns=\"jabber:client\" xmlns:stream=\"" + kStreamsNamespace
       + "\"  version=\"1.0\">");
  awaitAnswer(); // the server's header and features
}

void TXmpp::awaitAnswer()
{
  fAnswerDeadline = std::chrono::steady_clock::now() + fAnswerTimeout;
}

// Only the sign-in awaits answers: not the session, nor the sign-out's end of the stream.
bool TXmpp::answerOverdue() const
{
  const bool signingIn =
      !FSessAuth && (fReadyState == TXMPPReadyState::rsAuthorization || fReadyState == TXMPPReadyState::rsOnline);
  return signingIn && fAnswerDeadline && std::chrono::steady_clock::now() >= *fAnswerDeadline;
}

void TXmpp::Login()
{
  if (Connected())
    return;
  const QString target = IP.isEmpty() ? QStringLiteral("a.") + Host : IP;
  fNetwork.probe(target, fOptions.probePort, kProbeTimeout);
  CreateSocket();
  ResetSession();
  setReadyState(TXMPPReadyState::rsConnecting, true);
  try {
    bool ok = false;
    const uint port = Port.toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
      throw ESocketError(QStringLiteral("Invalid port '%1'").arg(Port));
    FSocket->connect(target, quint16(port), kConnectTimeout, fTerminated);
  } catch (const ESocketError& e) {
    writeLog(QStringLiteral("XMPP connect\r") + e.message());
    FreeSocket();
    if (OnLogout)
      OnLogout(*this, true); // its handler still sees rsConnecting
    fReadyState = TXMPPReadyState::rsOffline;
    fPresence = TXMPPPresence::psOffline;
    return;
  }
  StreamConnected();
}

void TXmpp::StreamConnected()
{
  fRosterRequested = false;
  // The room of an earlier connection was left with it: the server drops the occupant of
  // a session that ends, and never tells the new session so.
  FRoomName.clear();
  FRoomRoster.clear();
  setReadyState(TXMPPReadyState::rsAuthorization, false);
  ResetSession();
  Send("<?xml version=\"1.0\"?>");
  OpenStream(Host);
}

void TXmpp::StreamDisconnected()
{
  setReadyState(TXMPPReadyState::rsOffline, true);
  ResetSession();
  if (OnLogout)
    OnLogout(*this, false);
}

// Closes the link for `reason` and reports it as the network thread expects in the current
// state: completing a sign-out, a lost link of an online client (the thread notices it is
// not connected and signs in again), or a failed connection attempt.
void TXmpp::dropConnection(const QString& reason)
{
  writeLog(QStringLiteral("XMPP connection closed\r") + reason);
  FreeSocket();
  fReader.clear();
  switch (fReadyState) {
  case TXMPPReadyState::rsUnauthorization: StreamDisconnected(); return;
  case TXMPPReadyState::rsOnline: return;
  case TXMPPReadyState::rsConnecting:
  case TXMPPReadyState::rsAuthorization:
    fReadyState = TXMPPReadyState::rsConnecting;
    if (OnLogout)
      OnLogout(*this, true);
    fReadyState = TXMPPReadyState::rsOffline;
    fPresence = TXMPPPresence::psOffline;
    return;
  case TXMPPReadyState::rsOffline:
  case TXMPPReadyState::rsDisconnecting: return;
  }
}

// Closes the link of a sign-in that cannot go on and reports a failed connection attempt,
// also once the credential was accepted (the state reads rsOnline before the session).
void TXmpp::failSignIn(const QString& reason)
{
  FAuthd = false;
  fReadyState = TXMPPReadyState::rsConnecting;
  dropConnection(reason);
}

void TXmpp::Logout(bool withoutChangePresence)
{
  if (FAuthd && !withoutChangePresence) {
    // The server's end of the stream and its closing of the connection complete the sign-out.
    Send("<presence type=\"unavailable\"/>");
    Send("</stream:stream>");
    fPresence = TXMPPPresence::psOffline;
    setReadyState(TXMPPReadyState::rsUnauthorization, true);
    FAuthd = false;
  } else if (Connected()) {
    fPresence = TXMPPPresence::psOffline;
    fRosterList.Clear();
    setReadyState(TXMPPReadyState::rsDisconnecting, true);
    FAuthd = false;
    FreeSocket();
    setReadyState(TXMPPReadyState::rsOffline, true);
  } else if (fReadyState != TXMPPReadyState::rsOffline || fPresence != TXMPPPresence::psOffline) {
    fRosterList.Clear();
    FAuthd = false;
    FreeSocket();
    fPresence = TXMPPPresence::psOffline;
    setReadyState(TXMPPReadyState::rsOffline, true);
  }
}

bool TXmpp::streamEnded()
{
  if (!FSocket || !FSocket->connected())
    return true;
  QString error;
  if (FSocket->readAvailable(fReader.receiveBuffer(), kMaxReadPerPass, error) != TXmppTransport::TReadStatus::Open)
    return true;
  constexpr QByteArrayView kStreamEnd = "</stream:stream>";
  const QByteArrayView waiting = fReader.waiting();
  if (waiting.contains(kStreamEnd))
    return true;
  // Only a tail that may hold the start of the end tag is kept.
  if (waiting.size() > kStreamEnd.size())
    fReader.dropWaiting(waiting.size() - kStreamEnd.size());
  return false;
}

bool TXmpp::CheckReply()
{
  if (fLargeSince && std::chrono::steady_clock::now() - *fLargeSince >= kReleaseAfter)
    releaseMemory();
  if (!Connected())
    return false;
  QString error;
  // The socket's text goes straight into the reader's buffer, where it waits to be handed over.
  auto status = FSocket->readAvailable(fReader.receiveBuffer(), kMaxReadPerPass, error);
  if (fTerminated.load())
    return false;
  bool processed = takeInInput();
  // A write failed meanwhile: what the server sent up to its end of the link is handled first
  // (a stream error there clears the failure), then the failure is reported.
  if (fSendFailure && FSocket) {
    QString more;
    const auto after = FSocket->readAvailable(fReader.receiveBuffer(), kMaxReadPerPass, more);
    if (fTerminated.load())
      return false;
    processed = takeInInput() || processed;
    if (status == TXmppTransport::TReadStatus::Open) {
      status = after;
      error = more;
    }
    reportSendFailure();
  }
  if (status != TXmppTransport::TReadStatus::Open && FSocket) {
    const QString what =
        status == TXmppTransport::TReadStatus::Closed ? QStringLiteral("The server closed the connection") : error;
    dropConnection(QStringLiteral("CheckReply\r") + what);
  }
  if (FSocket && answerOverdue())
    failSignIn(QStringLiteral("The server gave no sign-in answer within %1 ms").arg(fAnswerTimeout.count()));
  return processed;
}

bool TXmpp::takeInInput()
{
  // Hand over the text through the last ">", and text without one in whole parts.
  const QByteArrayView waiting = fReader.waiting();
  const void* lastGt = ::memrchr(waiting.data(), '>', size_t(waiting.size()));
  qsizetype take = lastGt ? static_cast<const char*>(lastGt) - waiting.data() + 1 : 0;
  take += (waiting.size() - take) / kReadLineLength * kReadLineLength;
  bool processed = false;
  // After a piece that could not be parsed, the pieces behind it are cut in the next pass
  // even when nothing new arrives.
  if (take > 0 || fPiecesLeft) {
    fPiecesLeft = false;
    try {
      processed = FeedBuffer(take);
    } catch (const Exception&) {
      processed = false;
      fPiecesLeft = fReader.bufferedSize() > 0;
    }
  }
  return processed;
}

void TXmpp::releaseMemory()
{
  fLargeSince.reset();
  fReader.releaseMemory();
  std::string().swap(fDocText);
  std::string().swap(fPresenceTexts.decoded); // the pull reader's room, as large as the piece it read
  // The allocator keeps freed blocks of this size for later ones and returns little of them
  // by itself; asked, it returns every free page.
  ::malloc_trim(0);
}

// Hands over received text and dispatches every complete piece. False when a piece could not be
// parsed (the text after it stays for the next pass).
bool TXmpp::FeedBuffer(qsizetype size)
{
  const QScopedValueRollback feeding(fFeeding, true);
  if (!fReader.handOver(size)) {
    dropConnection(QStringLiteral("The server's stanza exceeds %1 bytes").arg(TStanzaReader::kMaxBuffer));
    return false;
  }
  QByteArrayView piece;
  while (Connected()) {
    switch (fReader.next(piece)) {
    case TStanzaReader::TStep::Piece:
      if (piece.size() >= kLargePiece)
        fLargeSince = std::chrono::steady_clock::now();
      ParseElement(piece);
      continue;
    case TStanzaReader::TStep::StreamEnd:
      // Nothing after the end of the server's stream belongs to it: the link is closed.
      FAuthd = false;
      dropConnection(QStringLiteral("The server ended the stream"));
      return true;
    case TStanzaReader::TStep::NoMarkup: DoError(kXmppErrorXmlData, translate("_app_error_xml_data")); return true;
    case TStanzaReader::TStep::NeedMore: return true;
    }
  }
  return true;
}

void TXmpp::ParseElement(QByteArrayView piece)
{
  if (fPullReading && pullPresence(piece))
    return;
  fDocText.assign("<xml>");
  fDocText.append(piece.data(), size_t(piece.size()));
  fDocText.append("</xml>");
  pugi::xml_document doc;
  const pugi::xml_parse_result result =
      doc.load_buffer_inplace(fDocText.data(), fDocText.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    const QString message =
        QString::fromLatin1(result.description()) + QStringLiteral(" at offset ") + QString::number(result.offset);
    writeLog(QStringLiteral("asdf\r") + message);
    throw EXmlPieceError(message);
  }
  // Text that came with the STARTTLS answer was not encrypted, so the rest of the piece is
  // dropped once TLS starts.
  fRestarted = false;
  for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
    for (pugi::xml_node child = node.first_child(); child && Connected() && !fRestarted; child = child.next_sibling())
      ProcessStanza(child);
}

void TXmpp::ProcessStanza(const pugi::xml_node& node)
{
  const std::string_view name = node.name();
  if (name == "stream_error") {
    // The server ends the stream with this error: a write that failed since is its consequence.
    fSendFailure.reset();
    const QString condition = firstChildName(node);
    DoError(kXmppErrorStream, condition.isEmpty() ? QStringLiteral("unknown") : condition);
  } else if (name == "stream_stream") {
    FSessID = nodeAttr(node, "id");
    FCurServer = nodeAttr(node, "from");
  } else if (name == "stream_features") {
    ProcessFeatures(node);
  } else if (name == "proceed") {
    ProcessProceed(node);
  } else if (name == "success") {
    // Only the answer to a credential sent on this encrypted connection signs in.
    if (!fAuthSent || !encrypted())
      return;
    FAuthd = true;
    setReadyState(TXMPPReadyState::rsOnline, false);
    OpenStream(FCurServer);
    setReadyState(TXMPPReadyState::rsOnline, true);
  } else if (name == "failure") {
    // In the clear no credential went out: this refuses STARTTLS, and so the connection.
    if (!encrypted()) {
      dropConnection(QStringLiteral("The server refused STARTTLS"));
      return;
    }
    FPLAIN = false;
    fAnswerDeadline.reset();
    DoError(kXmppErrorSaslFailure, firstChildName(node));
  } else if (name == "iq") {
    ProcessIq(node);
  } else if (name == "presence") {
    ProcessPresence(node);
  } else if (name == "message") {
    ProcessMessage(node);
  }
  // `challenge` is answered only by mechanisms this client never starts; other elements
  // are not for this layer.
}

void TXmpp::ProcessFeatures(const pugi::xml_node& node)
{
  if (FSessAuth)
    return;
  if (FAuthd) {
    Bind();
    return;
  }
  if (!encrypted()) {
    if (findChild(node, "starttls")) {
      Send(QByteArray("<starttls xmlns=\"") + kTlsNamespace + "\"/>");
      awaitAnswer();
      return;
    }
    dropConnection(QStringLiteral("The server offers no STARTTLS; nothing is sent unencrypted"));
    return;
  }
  // On the encrypted stream a repeated STARTTLS offer is ignored. The advertised mechanisms
  // are not consulted: PLAIN is the one the service takes.
  if (findChild(node, "mechanisms"))
    FPLAIN = true;
  if (FPLAIN) {
    AuthPlain();
  } else {
    fAnswerDeadline.reset();
    DoError(kXmppErrorNoMechanisms, translate("_app_error_authentication"));
  }
}

void TXmpp::ProcessProceed(const pugi::xml_node& node)
{
  if (encrypted())
    return;
  if (nodeAttr(node, "xmlns") != QLatin1String(kTlsNamespace)) {
    dropConnection(QStringLiteral("The server's STARTTLS answer is in another namespace"));
    return;
  }
  TTlsOptions tls;
  tls.names = fOptions.tlsNames;
  tls.caFile = fOptions.caFile;
  tls.timeout = kConnectTimeout;
  try {
    FSocket->startTls(tls, fTerminated);
  } catch (const ESocketError& e) {
    dropConnection(e.message());
    return;
  }
  fReader.clear();
  fRestarted = true;
  // The credential is bound to the id of the encrypted stream: the one sent in the clear
  // could have been chosen by anyone on the path.
  FSessID.clear();
  OpenStream(FCurServer);
}

void TXmpp::AuthPlain()
{
  if (FSessID.isEmpty() || !encrypted())
    return;
  // The credential is bound to this stream: the password, "/" and the stream's id.
  const QString response = saslPlainAuth(JabberID, Password + u'/' + FSessID);
  fAuthSent = true;
  Send("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\" xmlns:ga=\""
       + QByteArray(kGoogleAuthNamespace) + "\" ga:client-uses-full-bind-result=\"true\">" + response.toLatin1()
       + "</auth>");
  awaitAnswer();
}

void TXmpp::Bind()
{
  Send("<iq type=\"set\" id=\"" + NextId() + "\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\"><resource>"
       + content(Resource) + "</resource></bind></iq>");
  awaitAnswer();
}

void TXmpp::StartSession()
{
  Send("<iq type=\"set\" id=\"" + NextId() + "\"><session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>");
  awaitAnswer();
}

void TXmpp::ProcessBindResult(const pugi::xml_node& node)
{
  if (const pugi::xml_node bind = findChild(node, "bind")) {
    if (const pugi::xml_node jid = findChild(bind, "jid"))
      FJID = nodeText(jid);
    StartSession();
    return;
  }
  FSessAuth = true;
  fAnswerDeadline.reset();
  StartDiscovery();
}

void TXmpp::ProcessIq(const pugi::xml_node& node)
{
  const QString id = nodeAttr(node, "id");
  const QString type = nodeAttr(node, "type");
  // Before the session every iq answers the bind or session request, and only counts once
  // the credential was accepted on the encrypted stream.
  if (type == u"get") {
    if (!FSessAuth) {
      if (FAuthd)
        ProcessBindResult(node);
    } else if (findChild(node, "reqts") || findChild(node, "ping")) {
      Send("<iq from=\"" + attr(nodeAttr(node, "to")) + "\" to=\"" + attr(nodeAttr(node, "from")) + "\" id=\""
           + attr(id) + "\" type=\"result\"/>");
    }
    return;
  }
  if (type != u"result" && type != u"set")
    return;
  if (!FSessAuth) {
    if (FAuthd)
      ProcessBindResult(node);
    return;
  }
  if (type == u"result" && id == fLastPing) {
    fLastPing.clear(); // the pong
    return;
  }
  if (const pugi::xml_node reqts = findChild(node, "reqts")) {
    ProcessRequest(node, reqts, type);
  } else if (const pugi::xml_node query = findChild(node, "query")) {
    ProcessQuery(node, query);
  } else if (const pugi::xml_node unblock = findChild(node, "unblock")) {
    ProcessBlocking(node, unblock, 1);
  } else if (const pugi::xml_node block = findChild(node, "block")) {
    ProcessBlocking(node, block, -1);
  } else if (const pugi::xml_node blocklist = findChild(node, "blocklist")) {
    ProcessBlocking(node, blocklist, -1);
  }
}

bool TXmpp::isTrustedSender(const QString& from) const
{
  if (from.isEmpty())
    return true;
  for (const QString& sender : fOptions.trustedSenders)
    if (from.compare(sender, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void TXmpp::dropStanza(const char* what, const QString& from) const
{
  writeLog(QStringLiteral("XMPP: dropped %1 from %2").arg(QLatin1String(what), forLog(from)));
}

void TXmpp::ProcessRequest(const pugi::xml_node& node, const pugi::xml_node& reqts, const QString& type)
{
  const QString from = nodeAttr(node, "from");
  if (!isTrustedSender(from)) {
    dropStanza(type == u"set" ? "a custom request stanza (set)" : "a custom request stanza (result)", from);
    return;
  }
  if (OnReqOn)
    OnReqOn(*this, nodeAttr(node, "id"), from, nodeText(reqts), type, NowDateTime());
}

bool TXmpp::mayRequest() const
{
  return FAuthd && encrypted();
}

quint32 TXmpp::GetRequest(const QString& data)
{
  const QByteArray id = NextId();
  if (!mayRequest())
    return FMYID;
  Send("<iq to=\"" + attr(fOptions.domain) + "\" type=\"get\" id=\"" + id + "\"><reqts xmlns=\"urn:xmpp:reqts\">"
       + content(data) + "</reqts></iq>");
  return FMYID;
}

quint32 TXmpp::SendRequest(const QString& jid, const QString& data)
{
  const QByteArray id = NextId();
  if (!mayRequest())
    return FMYID;
  Send("<iq from=\"" + attr(JabberID + QStringLiteral("/app")) + "\" to=\"" + attr(jid) + "\" type=\"set\" id=\"" + id
       + "\"><reqts xmlns=\"urn:xmpp:reqts\">" + content(data) + "</reqts></iq>");
  return FMYID;
}

void TXmpp::SendPing()
{
  const QByteArray id = NextId();
  if (!mayRequest())
    return;
  fLastPing = QString::fromLatin1(id);
  Send("<iq type=\"get\" id=\"" + id + "\"><ping xmlns=\"" + kPingNamespace + "\"/></iq>");
}
