// TRequestReply: the reply object a screen script's request callback receives. A screen's
// SendRequest makes one per request that has a script callback and hands RequestDone to the
// queue as the request's event; the object frees itself after the final call. Main thread.
#pragma once

#include "core/Object.h"
#include "net/RequestQueue.h"

#include <QString>

#include <functional>

struct TClassInfo;
class THtScriptParser;

class TRequestReply : public TObject {
public:
  // The script callback, called with the reply object as its Sender.
  using TReplyCallback = std::function<void(TRequestReply& sender)>;

  // Objects made by scripts ("Create()") have no callback.
  TRequestReply() = default;
  TRequestReply(TReplyCallback callback, bool replyOnFail) : fCallback(std::move(callback)), fReplyOnFail(replyOnFail)
  {}

  // The request's event. A success, or a failure when the object was made to hear of
  // failures, sets status, ID and Data and calls the callback; a success or a failure then
  // frees the object (it must have been made with new), a wait leaves it alive.
  void RequestDone(TRequestStatus rs, const QString& id, const QString& reply);
  // The event that calls RequestDone on this object.
  TRequestEvent event();

  qint32 status() const { return qint32(fStatus); }
  const QString& ID() const { return fID; }
  const QString& Data() const { return fData; }
  void SetData(const QString& value) { fData = value; }

  static const TClassInfo& ScriptClassInfo();

private:
  TReplyCallback fCallback;
  bool fReplyOnFail = false;
  TRequestStatus fStatus = TRequestStatus::rsSuccess;
  QString fID;
  QString fData;
};

// TRequestReply on a script scope; the screens' unit start-up runs it.
void RegisterRequestReplyScripts(THtScriptParser* global);
