// The exception classes scripts create and raise: Exception, the root of the system's
// errors, and ECustomException, the class scripts derive their own errors from; and the
// descriptions of the system's other errors, which scripts only meet in their handlers.
#pragma once

#include "core/Exception.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptClassInfo.h"

class ECustomException : public Exception {
public:
  using Exception::Exception;

  static const TClassInfo& ScriptClassInfo();
};

// The description of the core class Exception. A handled exception (the object a handler
// holds) may not be freed by scripts: the exception machinery frees it.
const TClassInfo& ExceptionClassInfo();

// The description of an error class E of the system that scripts never create but meet in
// their handlers: nothing of its own, its members (Message, ClassName, ...) those of parent.
// An object's description is found by its exact C++ type, so every error class that can reach
// a script needs one, filed (by the first call) before a script handles such an error.
template <typename E>
const TClassInfo& DescribeErrorClass(const QString& name, const QString& unitName, const TClassInfo& parent)
{
  static const TFiledClass filed(TClassBuilder<E>(name, unitName, &parent).Build());
  return filed.Info;
}

// Files the descriptions of the errors of the value model and the interpreter; its libraries
// describe their own errors when they register their classes.
void DescribeScriptErrorClasses();
