// The event adapters as native code fires them: an error the bound routine raises, a script
// error or a raised object that is no exception, is reported as the engine's script error and
// never reaches the native caller, whose own values stay as they were.
#include "scripter/EventAdapters.h"

#include "core/Object.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// How a handler fails, and the start of the report that names it.
struct TRaiseKind {
  const char* name;
  const char16_t* statement;
  const char16_t* report;
};
const TRaiseKind kRaiseKinds[] = {
    {"Exception", u"raise Exception.Create('handler failed');", u"handler failed"},
    {"NonExceptionObject", u"raise TStringList.Create;", u"A script raised an object that is no exception"},
};

// Fires an event of type E bound to handler with args, as the native object would.
template <class E, class... Args> void fireBound(TScriptFunc* handler, Args&&... args)
{
  E event;
  event.Bind(handler);
  event(std::forward<Args>(args)...);
}

// An adapter kind: the handler's parameters and what it sets of its var parameters before it
// fails, and the native caller, which fires the event and tells whether its own values are as
// they were before the call.
struct TAdapterKind {
  const char* name;
  const char16_t* parameters;
  const char16_t* setsVars;
  std::function<bool(TScriptFunc* handler, TObject* sender)> fire;
};
const TAdapterKind kAdapterKinds[] = {
    {"Notify",
     u"Sender: TObject",
     u"",
     [](TScriptFunc* handler, TObject* sender) {
       fireBound<TNotifyEvent>(handler, sender);
       return true;
     }},
    {"CloseQuery",
     u"Sender: TObject; var CanClose: boolean",
     u"CanClose := false;",
     [](TScriptFunc* handler, TObject* sender) {
       bool canClose = true;
       fireBound<TCloseQueryEvent>(handler, sender, canClose);
       return canClose;
     }},
    {"Mouse",
     u"Sender: TObject; Button, Shift, X, Y: integer",
     u"",
     [](TScriptFunc* handler, TObject* sender) {
       fireBound<TMouseEvent>(handler, sender, TMouseButton::mbLeft, quint16(ssShift), 1, 2);
       return true;
     }},
    {"MouseMove",
     u"Sender: TObject; Shift, X, Y: integer",
     u"",
     [](TScriptFunc* handler, TObject* sender) {
       fireBound<TMouseMoveEvent>(handler, sender, quint16(ssShift), 1, 2);
       return true;
     }},
    {"MouseWheel",
     u"Sender: TObject; Shift, WheelDelta, X, Y: integer; var Handled: boolean",
     u"Handled := true;",
     [](TScriptFunc* handler, TObject* sender) {
       bool handled = false;
       fireBound<TMouseWheelEvent>(handler, sender, quint16(ssShift), 120, 1, 2, handled);
       return !handled;
     }},
};

struct THandlerErrorCase {
  const TAdapterKind* adapter;
  const TRaiseKind* raise;
};

void PrintTo(const THandlerErrorCase& c, std::ostream* os)
{
  *os << c.adapter->name << ' ' << c.raise->name;
}

std::vector<THandlerErrorCase> allCases()
{
  std::vector<THandlerErrorCase> cases;
  for (const TAdapterKind& adapter : kAdapterKinds)
    for (const TRaiseKind& raise : kRaiseKinds)
      cases.push_back({&adapter, &raise});
  return cases;
}

std::string caseName(const testing::TestParamInfo<THandlerErrorCase>& info)
{
  return std::string(info.param.adapter->name) + '_' + info.param.raise->name;
}

class HandlerErrors : public testing::TestWithParam<THandlerErrorCase> {};

TEST_P(HandlerErrors, AreReportedAndTheNativeCallerGoesOn)
{
  const THandlerErrorCase& c = GetParam();
  auto engine = std::make_unique<THtScriptParser>(
      u"var ran: integer; procedure Handler(%1); begin ran := 1; %2 %3 end; begin ran := 0; end"_s.arg(
          QString::fromUtf16(c.adapter->parameters),
          QString::fromUtf16(c.adapter->setsVars),
          QString::fromUtf16(c.raise->statement)));
  QStringList reports;
  engine->OnScriptError = [&reports](THtScriptParser*, const QString& message) { reports += message; };
  engine->Run();
  TObject sender;
  bool untouched = false;
  try {
    untouched = c.adapter->fire(engine->FindFunction(u"Handler"_s), &sender);
  } catch (...) {
    ADD_FAILURE() << "the handler's error reached the native caller";
  }
  EXPECT_TRUE(untouched);
  EXPECT_EQ(engine->GetVar(u"ran"_s), TVariant(qint32(1)));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QString::fromUtf16(c.raise->report))) << reports[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(EventAdapters, HandlerErrors, testing::ValuesIn(allCases()), caseName);

// A notification's program handler runs while no routine is bound, counts as a binding, and
// gives way to a routine a script binds.
TEST(NotifyProgramHandler, RunsInTheRoutinesPlaceWhileNoneIsBound)
{
  auto engine = std::make_unique<THtScriptParser>(
      u"var ran: integer; procedure Handler(Sender: TObject); begin ran := ran + 1; end; begin ran := 0; end"_s);
  engine->Run();
  TObject sender;
  TNotifyEvent event;
  EXPECT_FALSE(event.Assigned());
  QList<TObject*> senders;
  event.Program = [&senders](TObject* s) { senders << s; };
  EXPECT_TRUE(event.Assigned());
  event(&sender);
  EXPECT_EQ(senders, QList<TObject*>{&sender});
  event.Bind(engine->FindFunction(u"Handler"_s));
  event(&sender);
  EXPECT_EQ(senders.size(), 1);
  EXPECT_EQ(engine->GetVar(u"ran"_s), TVariant(qint32(1)));
  event.Clear();
  event(&sender);
  EXPECT_EQ(senders.size(), 2);
}

} // namespace
