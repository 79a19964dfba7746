// The descriptions of Exception and ECustomException.
#include "scripter/ExceptionClasses.h"

#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

const TClassInfo& ExceptionClassInfo()
{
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
  static const TFiledClass filed(
      TClassBuilder<ECustomException>(u"ECustomException"_s, u"scripter"_s, &ExceptionClassInfo())
          .Constructor<QString>(u"Create(Message: string)"_s)
          .Build());
  return filed.Info;
}
