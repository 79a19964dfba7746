// Registration on first use: a class's described members, made when they are first read,
// are what the registration would have made at once: names resolve against the classes and
// constants known at the registration, whatever came or changed after; a text that does not
// parse raises at the first read; two threads reading at once get one set of members. What the
// registration marks or adjusts beside it applies as it would have to members made at once.
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "tests/scripter/TestWidget.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The class whose members refer to names that change after its registration.
class TLateHost : public TObject {
public:
  qint32 Pick(qint32 n) { return n; }
  TObject* Link(TObject* other) { return other; }
  TObject* Partner() const { return nullptr; }
  void SetPartner(TObject*) {}
};
class TLatePeer : public TObject {};
class TLateOld : public TObject {};
class TLateNew : public TObject {};
class TLateBroken : public TObject {
public:
  qint32 Good() { return 1; }
};

const TClassInfo& hostInfo()
{
  static const TClassInfo info = TClassBuilder<TLateHost>(u"TLateHost"_s, u"tests"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TLateHost::Pick>(u"Pick(n: integer = lateLimit): integer"_s)
                                     .Method<&TLateHost::Link>(u"Link(a: TLatePeer): TLateOld"_s)
                                     .Method<&TLateHost::Link>(u"Keep(a: TLateHost): TObject"_s)
                                     .Property<&TLateHost::Partner, &TLateHost::SetPartner>(u"Peer"_s, u"TLatePeer"_s)
                                     .Property<&TLateHost::Partner, &TLateHost::SetPartner>(u"Old"_s, u"TLateOld"_s)
                                     .Build();
  return info;
}
const TClassInfo& peerInfo()
{
  static const TClassInfo info =
      TClassBuilder<TLatePeer>(u"TLatePeer"_s, u"tests"_s, &TObjectClassInfo()).Constructor<>(u"Create()"_s).Build();
  return info;
}
// Two classes of one name from two units: the later one moves the earlier aside.
const TClassInfo& oldInfo()
{
  static const TClassInfo info =
      TClassBuilder<TLateOld>(u"TLateOld"_s, u"unitold"_s, &TObjectClassInfo()).Constructor<>(u"Create()"_s).Build();
  return info;
}
const TClassInfo& newInfo()
{
  static const TClassInfo info =
      TClassBuilder<TLateNew>(u"TLateOld"_s, u"unitnew"_s, &TObjectClassInfo()).Constructor<>(u"Create()"_s).Build();
  return info;
}
const TClassInfo& brokenInfo()
{
  static const TClassInfo info = TClassBuilder<TLateBroken>(u"TLateBroken"_s, u"tests"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TLateBroken::Good>(u"Good(): integer"_s)
                                     .Method<&TLateBroken::Good>(u"Bad(a: integer"_s)
                                     .Method<&TLateBroken::Good>(u"After(): integer"_s)
                                     .Build();
  return info;
}

QString nameOf(const TScriptClass* cls)
{
  return cls ? cls->Declaration : u"-"_s;
}

// The host's members as text: each routine with its parameters' and result's classes and
// defaults, each property with its class.
QStringList hostMembers(THtScriptParser& engine)
{
  const TScriptClass* host = engine.FindClassByNativeClass(&hostInfo());
  QStringList lines;
  for (const auto& func : host->Methods().All()) {
    QString line = func->Declaration + u" -> "_s + nameOf(func->ResultClass);
    for (qint32 i = 0; i < func->ParamCount; ++i) {
      const TFuncParam& param = func->Params[size_t(i)];
      line += u" | "_s + param.Name + u" "_s + nameOf(param.ParamClass) + u" "_s
              + (param.DefaultValue.isEmpty() ? u"-"_s : varToStr(param.DefaultValue));
    }
    lines << line;
  }
  for (const auto& prop : host->Properties())
    lines << prop->Declaration + u" -> "_s + nameOf(prop->ResultClass);
  return lines;
}

// The same registrations, with the host's members read at once (asRegistered) or only after
// everything else happened.
QStringList registerAll(THtScriptParser& engine, bool asRegistered)
{
  engine.RegisterConst(u"lateLimit"_s, TVariant(qint32(5)));
  engine.RegisterClass(oldInfo());
  TScriptClass* host = engine.RegisterClass(hostInfo());
  if (asRegistered)
    (void)host->Methods();
  engine.SetConst(u"lateLimit"_s, TVariant(qint32(9)));
  engine.RegisterClass(peerInfo());
  engine.RegisterClass(newInfo());
  return hostMembers(engine);
}

TEST(FirstUseRegistration, MembersReadLaterResolveAsAtTheirRegistration)
{
  THtScriptParser eager;
  const QStringList expected = registerAll(eager, true);
  // What the registration resolved: the constant's first value, no class for the peer
  // registered later, the earlier class of the name taken later.
  EXPECT_EQ(expected,
            QStringList({u"function Pick(n: integer = lateLimit): integer -> - | n - 5"_s,
                         u"function Link(a: TLatePeer): TLateOld -> unitold.TLateOld | a - -"_s,
                         u"function Keep(a: TLateHost): TObject -> TObject | a TLateHost -"_s,
                         u"constructor Create() -> TLateHost"_s,
                         u"property Peer: TLatePeer -> -"_s,
                         u"property Old: TLateOld -> unitold.TLateOld"_s}));
  THtScriptParser onFirstUse;
  EXPECT_EQ(registerAll(onFirstUse, false), expected);
}

TEST(FirstUseRegistration, ATextThatDoesNotParseRaisesAtTheFirstRead)
{
  THtScriptParser engine;
  TScriptClass* cls = engine.RegisterClass(brokenInfo());
  ASSERT_NE(cls, nullptr);
  try {
    (void)cls->FindMethod(u"Good"_s, false, false);
    FAIL() << "no error";
  } catch (const EHtScriptException& e) {
    EXPECT_TRUE(e.message().startsWith(u"Error registering function Bad(a: integer: "_s)) << e.message().toStdString();
  }
  // Once: the members made before the text and the constructors stay.
  EXPECT_NE(cls->FindMethod(u"Good"_s, false, false), nullptr);
  EXPECT_EQ(cls->FindMethod(u"After"_s, false, false), nullptr);
  EXPECT_NE(cls->FindMethod(u"Create"_s, true, false), nullptr);
}

TEST(FirstUseRegistration, MembersAddedByTheHostComeAfterTheDescribedOnes)
{
  THtScriptParser engine;
  TScriptClass* cls = engine.RegisterClass(peerInfo());
  cls->RegisterMethod(u"Extra(): integer"_s, nullptr);
  engine.RegisterClass(peerInfo()); // a second constructor of the same text
  QStringList order;
  for (const auto& func : cls->Methods().All())
    order << func->Declaration;
  EXPECT_EQ(order, QStringList({u"constructor Create()"_s, u"function Extra(): integer"_s, u"constructor Create()"_s}));
}

TEST(FirstUseRegistration, TwoThreadsReadingFirstGetOneSetOfMembers)
{
  THtScriptParser engine;
  engine.RegisterConst(u"lateLimit"_s, TVariant(qint32(5)));
  TScriptClass* host = engine.RegisterClass(hostInfo());
  TScriptFunc* seen[2] = {nullptr, nullptr};
  std::thread first([&] { seen[0] = host->FindMethod(u"Pick"_s, false, false); });
  std::thread second([&] { seen[1] = host->FindMethod(u"Pick"_s, false, false); });
  first.join();
  second.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(host->Methods().All().size(), 4u);
}

// The test widget's routines and event properties after its registration adjusted every
// routine and declared its ping event's type, with its members read at once or only after;
// a constructor registered after the adjustment comes as it is.
QStringList adjustedWidget(bool readAtOnce)
{
  THtScriptParser engine;
  TScriptClass* widget = engine.RegisterClass(TWidget::ScriptClassInfo());
  if (readAtOnce)
    (void)widget->Methods();
  widget->DeclareEventTypes({u"TPingEvent"_s});
  widget->AdjustRoutines([](TScriptFunc& routine) { routine.Declaration += u" [adjusted]"_s; });
  engine.RegisterClass(
      u"Create(late: integer)"_s, TWidget::ScriptClassInfo().Constructors[0].Thunk, TWidget::ScriptClassInfo());
  QStringList lines;
  for (const auto& routine : widget->Methods().All())
    lines << routine->Declaration;
  for (const auto& prop : widget->Properties())
    if (prop->Event)
      lines << prop->Declaration + (prop->DeclaredEventType ? u" declared"_s : QString());
  return lines;
}

TEST(FirstUseRegistration, MarksAndAdjustmentsApplyAsToMembersMadeAtOnce)
{
  const QStringList atOnce = adjustedWidget(true);
  EXPECT_EQ(adjustedWidget(false).join(u'\n').toStdString(), atOnce.join(u'\n').toStdString());
  const QString late = u"constructor Create(late: integer)"_s;
  EXPECT_EQ(atOnce.count(late), 1);
  for (const QString& line : atOnce) {
    if (line.startsWith(u"property "_s))
      continue;
    EXPECT_EQ(line.endsWith(u" [adjusted]"_s), line != late) << line.toStdString();
  }
  EXPECT_EQ(atOnce.filter(u" declared"_s).join(u'\n').toStdString(),
            atOnce.filter(u"OnPing"_s).join(u'\n').toStdString());
}

} // namespace
