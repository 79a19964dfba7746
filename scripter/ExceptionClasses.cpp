// The descriptions of Exception, ECustomException and the system's other errors.
#include "scripter/ExceptionClasses.h"

#include "core/FileRead.h"
#include "core/MainLoop.h"
#include "core/ScriptException.h"
#include "core/VariantErrors.h"
#include "scripter/FileAccess.h"
#include "scripter/ListError.h"
#include "scripter/PathGate.h"

using namespace Qt::StringLiterals;

// Builds the descriptions through which scripts see C++ exception classes. Each one is a
// function-local static, made and filed on the first call and returned by reference from then on.
// They form a tree: a child's description points to its parent's, so the parent has to exist
// first, and the root is the one for Exception. The two classes that scripts create state a
// constructor, while the bulk-described errors state nothing beyond name, unit and parent.
const TClassInfo& ExceptionClassInfo()
{
  // Message works on the live C++ object, and an assigned value is converted to text first.
  // MayFree is asked per object, so its answer turns to false as soon as handled() is true.
  static const TFiledClass filed(
      TClassBuilder<Exception>(u"Exception"_s, u"core"_s, &TObjectClassInfo())
          .Constructor<QString>(u"Create(Message: string)"_s)
          .Property(
              u"Message"_s,
              u"string"_s,
              [](TObject* self) { return TVariant(static_cast<Exception*>(self)->message()); },
              [](TObject* self, const TVariant& value) { static_cast<Exception*>(self)->setMessage(varToStr(value)); })
          .MayFree([](const TObject* self) { return !static_cast<const Exception*>(self)->handled(); })
          .Build());
  return filed.Info;
}

const TClassInfo& ECustomException::ScriptClassInfo()
{
  // Asking for the parent here files Exception first if nobody has yet. Message is inherited; the
  // constructor is stated again for this C++ type.
  static const TFiledClass filed(
      TClassBuilder<ECustomException>(u"ECustomException"_s, u"scripter"_s, &ExceptionClassInfo())
          .Constructor<QString>(u"Create(Message: string)"_s)
          .Build());
  return filed.Info;
}

void DescribeScriptErrorClasses()
{
  const TClassInfo& exception = ExceptionClassInfo();
  // The core's errors: conversions, streams, compressed data, paths, ranges, Abort, floating
  // point, the main loop's end, script errors.
  DescribeErrorClass<EConvertError>(u"EConvertError"_s, u"core"_s, exception);
  // Kept in a variable because EFileReadError below hangs under it rather than directly under
  // Exception.
  const TClassInfo& readError = DescribeErrorClass<EReadError>(u"EReadError"_s, u"core"_s, exception);
  // The static behind each call belongs to the error type alone, so a repeated call returns the
  // first description and ignores a different name, unit or parent.
  DescribeErrorClass<EFileReadError>(u"EFileReadError"_s, u"core"_s, readError);
  DescribeErrorClass<EWriteError>(u"EWriteError"_s, u"core"_s, exception);
  DescribeErrorClass<EZDecompressionError>(u"EZDecompressionError"_s, u"core"_s, exception);
  DescribeErrorClass<EPathError>(u"EPathError"_s, u"core"_s, exception);
  DescribeErrorClass<ERangeError>(u"ERangeError"_s, u"core"_s, exception);
  DescribeErrorClass<EAbort>(u"EAbort"_s, u"core"_s, exception);
  DescribeErrorClass<EInvalidOp>(u"EInvalidOp"_s, u"core"_s, exception);
  DescribeErrorClass<EMainLoopClosed>(u"EMainLoopClosed"_s, u"core"_s, exception);
  DescribeErrorClass<EHtScriptException>(u"EHtScriptException"_s, u"core"_s, exception);
  // The value model's.
  const TClassInfo& variantError = DescribeErrorClass<EVariantError>(u"EVariantError"_s, u"core"_s, exception);
  DescribeErrorClass<EVariantTypeCastError>(u"EVariantTypeCastError"_s, u"core"_s, variantError);
  DescribeErrorClass<EVariantInvalidOpError>(u"EVariantInvalidOpError"_s, u"core"_s, variantError);
  DescribeErrorClass<EVariantNotAnArrayError>(u"EVariantNotAnArrayError"_s, u"core"_s, variantError);
  // Division by zero descends from Exception directly, not from variantError like the three before
  // it.
  DescribeErrorClass<EDivByZero>(u"EDivByZero"_s, u"core"_s, exception);
  // The interpreter's: lists, files, the path gate (the io library describes the errors of ini
  // files and zip archives with their classes).
  DescribeErrorClass<EListError>(u"EListError"_s, u"scripter"_s, exception);
  DescribeErrorClass<EAbstractError>(u"EAbstractError"_s, u"scripter"_s, exception);
  DescribeErrorClass<EFOpenError>(u"EFOpenError"_s, u"scripter"_s, exception);
  DescribeErrorClass<EInOutError>(u"EInOutError"_s, u"scripter"_s, exception);
  DescribeErrorClass<EAccessDenied>(u"EAccessDenied"_s, u"scripter"_s, exception);
}
