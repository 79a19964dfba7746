// The exception classes scripts create and raise: Exception, the root of the system's
// errors, and ECustomException, the class scripts derive their own errors from.
#pragma once

#include "core/Exception.h"
#include "scripter/ScriptClassInfo.h"

class ECustomException : public Exception {
public:
  using Exception::Exception;

  static const TClassInfo& ScriptClassInfo();
};

// The description of the core class Exception. A handled exception (the object a handler
// holds) may not be freed by scripts: the exception machinery frees it.
const TClassInfo& ExceptionClassInfo();
