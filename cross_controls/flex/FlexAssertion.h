// EFlexAssertion: a broken contract of the flexbox engine (a bad tree operation or an
// impossible layout request). Raised in every build and never caught by the engine.
#pragma once

#include "core/Exception.h"

// The message is the check's own text, followed by the name of the check in parentheses.
class EFlexAssertion : public Exception {
public:
  EFlexAssertion(const char* AText, const char* ACheck)
      : Exception(QString::fromUtf8(AText) + QStringLiteral(" (") + QString::fromUtf8(ACheck) + QLatin1Char(')'))
  {}
};

// Raises EFlexAssertion with AText unless ACondition holds; ACheck names the check.
inline void FlexAssert(bool ACondition, const char* AText, const char* ACheck)
{
  if (!ACondition)
    throw EFlexAssertion(AText, ACheck);
}
