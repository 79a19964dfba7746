// TCustomRoomCtrl::sendRequest: where a room screen's request is answered. A room served here
// (offline, or the development instance that manages it) answers in-process; a development
// client reaches the managing instance's control; an online room queues to the service.
//
// Deviations from the routing as first written:
//   - offline, a "get" the queue refuses (no network thread, the program works offline) is
//     accepted only when the room program came from the cache: without it the room screen
//     would wait for ever for a start reply that never comes, so it closes as for any refused
//     start;
//   - a development client whose managing screen is gone or being destroyed routes nothing
//     (the loaders' links are undone from both ends): it answers as an unlinked client.
#include "net/RequestReply.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomHost.h"
#include "screens/gui/GuiInterf.h"

using namespace Qt::StringLiterals;

namespace {

// The start request, the one request an offline room leaves to the service.
constexpr QStringView kStartRequest = u"get";

} // namespace

void TCustomRoomCtrl::answerInProcess(TCustomRoomCtrl& aTarget,
                                      const QString& aRequest,
                                      const TVariantDynArray& aParams,
                                      const TRequestReply::TReplyCallback& aProc,
                                      bool aReplyOnFail,
                                      const TRequestEvent& aReqProc)
{
  TUser* own = fHost->RoomUser();
  const QString requester = own ? QString::number(own->ID()) : QString();
  const QString reply = aTarget.requestProcessing(fLang, aRequest, aParams, requester);
  // Every in-process reply is a success to the transport, "err:" texts included: the requester
  // reads the text.
  if (aReqProc) {
    aReqProc(TRequestStatus::rsSuccess, aRequest, reply);
  } else if (aProc) {
    // The reply object frees itself once its callback has run.
    auto* replyObject = new TRequestReply(aProc, aReplyOnFail);
    replyObject->RequestDone(TRequestStatus::rsSuccess, aRequest, reply);
  }
}

bool TCustomRoomCtrl::queueGet(const QString& aRequest,
                               const TVariantDynArray& aParams,
                               const TRequestReply::TReplyCallback& aProc,
                               bool aReplyOnFail,
                               const TRequestEvent& aReqProc,
                               const TGetInterfaceEvent& aGetProc,
                               const QString& aSha)
{
  if (aGetProc)
    return fHost->QueuePackageRequest(TGuiInterf::PackagePath(fInterfIDStr), aParams, aSha, aGetProc, aReqProc);
  return fHost->SendRequest(aRequest, aParams, aProc, aReplyOnFail);
}

bool TCustomRoomCtrl::sendRequest(const QString& aRequest,
                                  const TVariantDynArray& aParams,
                                  TRequestReply::TReplyCallback aProc,
                                  bool aReplyOnFail,
                                  TRequestEvent aReqProc,
                                  TGetInterfaceEvent aGetProc,
                                  const QString& aSha)
{
  switch (fCRM) {
  case TControlRequestMode::crmOffline:
    if (aRequest != kStartRequest) {
      answerInProcess(*this, aRequest, aParams, aProc, aReplyOnFail, aReqProc);
      return true;
    }
    return queueGet(aRequest, aParams, aProc, aReplyOnFail, aReqProc, aGetProc, aSha) || fHost->CachedProgramLoaded();
  case TControlRequestMode::crmDevel: {
    if (!fHost->HasDevelopmentLoader()) {
      answerInProcess(*this, aRequest, aParams, aProc, aReplyOnFail, aReqProc);
      return true;
    }
    IRoomHost* server = fHost->DevelopmentServer();
    if (TCustomRoomCtrl* managing = server ? server->RoomControl() : nullptr) {
      answerInProcess(*managing, aRequest, aParams, aProc, aReplyOnFail, aReqProc);
      return true;
    }
    // Not linked to a managing instance: only the manager itself answers.
    if (fHost->isManager())
      answerInProcess(*this, aRequest, aParams, aProc, aReplyOnFail, aReqProc);
    return true;
  }
  case TControlRequestMode::crmInternet: {
    const std::optional<QString> login = fHost->NetworkLogin();
    if (!login || !fRoom || fOwnedHost)
      return false;
    // A screen opened for one signed-in account never sends for another.
    if (*login != fHost->Login()) {
      fHost->Close(true);
      return false;
    }
    // The local control's answer first ("%ignore%" for the start request), the service's later.
    if (aReqProc)
      answerInProcess(*this, aRequest, aParams, aProc, aReplyOnFail, aReqProc);
    return queueGet(aRequest, aParams, aProc, aReplyOnFail, aReqProc, aGetProc, aSha);
  }
  }
  return false;
}
