// TRequestReply and its script class: see RequestReply.h.
#include "net/RequestReply.h"

#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <memory>

using namespace Qt::StringLiterals;

void TRequestReply::RequestDone(TRequestStatus rs, const QString& id, const QString& reply)
{
  // A wait status is not final: the object stays alive and can take further calls. Success and
  // failure are final, so no call may follow either of them.
  const bool final = rs == TRequestStatus::rsSuccess || rs == TRequestStatus::rsFail;
  // Freed after the final call, also when the callback raises.
  std::unique_ptr<TRequestReply> owned(final ? this : nullptr);
  if (fCallback && (rs == TRequestStatus::rsSuccess || (rs == TRequestStatus::rsFail && fReplyOnFail))) {
    fStatus = rs;
    fID = id;
    fData = reply;
    // The callback gets a reference to an object that is destroyed when this method returns, so it
    // must copy out what it needs and must not delete the sender.
    fCallback(*this);
  }
}

TRequestEvent TRequestReply::event()
{
  // The lambda holds a bare pointer, so copies of the event all lead to the same object, and none
  // may run after the final call.
  return [this](TRequestStatus rs, const QString& id, const QString& reply) { RequestDone(rs, id, reply); };
}

void RegisterRequestReplyScripts(THtScriptParser* global)
{
  global->RegisterClass(TRequestReply::ScriptClassInfo());
}

const TClassInfo& TRequestReply::ScriptClassInfo()
{
  // Built once, on the first call, and shared by later calls.
  static const TFiledClass filed(TClassBuilder<TRequestReply>(u"TRequestReply"_s, u"net"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Property<&TRequestReply::status>(u"status"_s, u"integer"_s)
                                     .Property<&TRequestReply::ID>(u"ID"_s, u"string"_s)
                                     .Property<&TRequestReply::Data>(u"Data"_s, u"string"_s)
                                     .Build());
  return filed.Info;
}
