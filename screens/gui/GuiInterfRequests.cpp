// TGuiInterf's server requests: SendRequest and the cancellation of the screen's requests at
// its creation and destruction.
//
// A screen's requests carry its creation number as owner key. The key is live with the
// network thread's queue from the screen's creation to its destruction, so a reply that
// arrives after the screen was freed runs no script. The reply object a script receives is
// freed after its final call; a request the queue drops without one frees it too.
#include "screens/gui/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "core/VariantUtils.h"
#include "net/Request.h"
#include "net/RequestReply.h"
#include "scripter/EventAdapters.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The queue of the program's network thread; nullptr without a network thread.
TRequestQueue* requestQueue()
{
  auto* thread = dynamic_cast<TRequest*>(GlobalRequest);
  return thread ? thread->requestQueue() : nullptr;
}

// Holds a request's reply object until its final call takes it, so that a request the queue
// releases without that call (a cancelled key's, one left at the thread's end) frees it too.
class TReplyHold {
public:
  explicit TReplyHold(TRequestReply* reply) : fReply(reply) {}
  ~TReplyHold() { delete fReply; }
  TReplyHold(const TReplyHold&) = delete;
  TReplyHold& operator=(const TReplyHold&) = delete;

  void done(TRequestStatus rs, const QString& id, const QString& reply)
  {
    TRequestReply* object = fReply;
    if (!object)
      return;
    // A success or a failure is the final call: the object frees itself after it.
    if (rs != TRequestStatus::rsWait)
      fReply = nullptr;
    object->RequestDone(rs, id, reply);
  }

private:
  TRequestReply* fReply;
};

// The request's event for a reply handler: a reply object that runs the handler with itself.
TRequestEvent replyEvent(TRequestReply::TReplyCallback aHandler, bool aReplyOnFail)
{
  auto hold = std::make_shared<TReplyHold>(new TRequestReply(std::move(aHandler), aReplyOnFail));
  return [hold](TRequestStatus rs, const QString& id, const QString& reply) { hold->done(rs, id, reply); };
}

// The request's event for a script reply function: the function runs with the reply object
// as Sender.
TRequestEvent replyEvent(TScriptFunc* aProc, bool aReplyOnFail)
{
  auto slot = std::make_shared<TNotifyEvent>();
  slot->Bind(aProc);
  return replyEvent([slot](TRequestReply& sender) { (*slot)(&sender); }, aReplyOnFail);
}

} // namespace

void TGuiInterf::beginRequests()
{
  TRequestQueue* queue = requestQueue();
  if (!queue)
    return;
  // A screen reopened under the same key drops its predecessor's requests.
  if (!Closing)
    queue->CancelRequests(InterfIDNum());
  queue->RegisterOwnerKey(InterfIDNum());
}

void TGuiInterf::endRequests()
{
  TRequestQueue* queue = requestQueue();
  if (!queue)
    return;
  // The reply-on-fail functions of the cancelled requests run first, while the script lives.
  if (fCancelRequestsOnDestroy && !Closing)
    queue->CancelRequests(InterfIDNum());
  queue->ReleaseOwnerKey(InterfIDNum());
}

bool TGuiInterf::SendRequest(const QString& aReq,
                             const TVariantDynArray& aParams,
                             TScriptFunc* aProc,
                             bool aReplyOnFail)
{
  // The reply object, when a script function takes the reply.
  return queueRequest(aReq, aParams, aProc ? replyEvent(aProc, aReplyOnFail) : TRequestEvent());
}

bool TGuiInterf::SendRequest(const QString& aReq,
                             const TVariantDynArray& aParams,
                             std::function<void(TRequestReply&)> aHandler,
                             bool aReplyOnFail)
{
  return queueRequest(aReq, aParams, aHandler ? replyEvent(std::move(aHandler), aReplyOnFail) : TRequestEvent());
}

bool TGuiInterf::queueRequest(const QString& aReq, const TVariantDynArray& aParams, TRequestEvent aEvent)
{
  // 1. Without a network thread nothing happens.
  auto* thread = dynamic_cast<TRequest*>(GlobalRequest);
  TRequestQueue* queue = thread ? thread->requestQueue() : nullptr;
  if (!queue)
    return false;
  // 2. A screen opened for one signed-in user never sends for another.
  if (!isMWNDTS() && thread->Login() != fLogin) {
    Close(true);
    return false;
  }
  // 3. The parameters' texts.
  TVariantDynArray texts;
  texts.reserve(aParams.size());
  for (const TVariant& param : aParams)
    texts.push_back(TVariant(varToStrEscaped(param, true)));
  // 4.-6. The screen's path; a refused request drops its event, which frees the reply object.
  QString path = Id();
  path.replace(u'_', u'/');
  return queue->QueueRequest(this, InterfIDNum(), std::move(aEvent), path, aReq, QString(), texts, nullptr);
}
