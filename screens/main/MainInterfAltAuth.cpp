// TMainInterf: the web sign-in. Each sign-in the main screen starts gets an owner of its own,
// so that the end of an older sign-in forgets that one only, never a newer one, and the main
// screen's destruction can detach every sign-in still running.
#include "core/ObjectValue.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf.h"
#include "screens/main/MainInterf_p.h"

using namespace Qt::StringLiterals;

void TMainInterf::altAuth(TAltAuthMode aMode, TScriptFunc* aOnResult, TScriptFunc* aOnError)
{
  assertScreenThread();
  if (!fAltAuths.empty())
    if (TAltAuth* running = fAltAuths.back()->Thread; running && !running->Terminated())
      running->Stop();
  auto owner = std::make_unique<TAltAuthOwner>(*this);
  owner->OnResult.Bind(aOnResult);
  owner->OnError.Bind(aOnError);
  TAltAuthOwner* raw = owner.get();
  // The callbacks run before the sign-in tells its owner it ends, and never after a detach.
  owner->Thread = fNetwork.StartAltAuth(
      *raw,
      aMode,
      [raw](TAltAuth& sender) { raw->OnResult({VarFromObject(&sender)}); },
      [raw](TAltAuth& sender) { raw->OnError({VarFromObject(&sender)}); });
  if (owner->Thread)
    fAltAuths.push_back(std::move(owner));
}

void TMainInterf::ClearAltAuth(TAltAuthOwner* aOwner)
{
  std::erase_if(fAltAuths, [aOwner](const std::unique_ptr<TAltAuthOwner>& owner) { return owner.get() == aOwner; });
}

void TMainInterf::dropAltAuths()
{
  for (const std::unique_ptr<TAltAuthOwner>& owner : fAltAuths) {
    owner->Thread->DetachOwner();
    if (!owner->Thread->Terminated())
      owner->Thread->Stop();
  }
  fAltAuths.clear();
}
