// The checks of a by-name member call: see MemberCall.h.
#include "scripter/MemberCall.h"

#include "scripter/ScriptParser.h"

void TMemberCall::RequireAtLeast(qint32 n) const
{
  if (Args.Count() < n)
    Fail(QStringLiteral("Parameter count mismatch for function %1").arg(Name));
}

void TMemberCall::Fail(const QString& message) const
{
  Engine->RaiseRuntimeError(message);
}
