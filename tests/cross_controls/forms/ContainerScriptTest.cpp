// Scripts that use containers: every data/containers/<case>.pas runs as one test on the
// headless backend (ControlScriptRun.h) with stand-in kinds registered for a few factories
// (a button and a panel as plain named controls, and list kinds that print the arguments
// their factory passed), and every factory of a kind nobody registered raises its error.
#include "ContainerFakes.h"

#include "core/ObjectValue.h"
#include "platform/NativeControl.h"
#include "tests/TestRowName.h"
#include "tests/cross_controls/base/ControlScriptRun.h"

#include <gtest/gtest.h>

using namespace container_fakes;
using namespace Qt::StringLiterals;

namespace {

// The data directory is a string literal from the build, so the compiler joins it with the folder
// name.
QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/containers");
}

// An argument as the stand-ins print it: arrays as [item|item], an empty text as '', no value
// as none.
QString argText(const TVariant& value)
{
  // The test for no value comes before the text conversion, which keeps a missing argument (none)
  // apart from an empty text ('').
  if (value.isEmpty())
    return u"none"_s;
  if (!value.isArray())
    return varToStr(value).isEmpty() ? u"''"_s : varToStr(value);
  QStringList items;
  // Items go through the same function, so nested arrays and empty items keep their form: 'a', an
  // empty text and no value print as [a|''|none].
  for (const TVariant& item : value.items())
    items.append(argText(item));
  return u'[' + items.join(u'|') + u']';
}

// Only the first argument is used, as the name. The second function of the pair stays empty, so
// nothing happens once the control is made.
TControlClass namedLeaf()
{
  return {[](TContainer& owner, const TControlArgs& args) -> std::unique_ptr<TCustomControl> {
            return std::make_unique<TLeaf>(&owner, varToStr(args.value(0)));
          },
          {}};
}

// The maker creates a plain leaf and the second function prints what the factory received. The
// class name is captured by value because the function is kept in the registration after this call
// has returned.
TControlClass printingLeaf(const QString& className)
{
  return {[](TContainer& owner, const TControlArgs& args) -> std::unique_ptr<TCustomControl> {
            return std::make_unique<TLeaf>(&owner, varToStr(args.value(0)));
          },
          [className](TCustomControl& control, const TControlArgs& args) {
            QStringList texts;
            for (const TVariant& arg : args)
              texts.append(argText(arg));
            // The maker gave the leaf its container as owner, which is what makes this cast valid.
            const auto* container = static_cast<const TContainer*>(control.Owner());
            // The line holds the class, the position in the container and the arguments. A
            // TListBox added as second child with 'l' and 5 prints "TListBox 1 l 5".
            control_script::printLine(className + u' ' + QString::number(container->IndexOf(&control)) + u' '
                                      + texts.join(u' '));
          }};
}

// The stand-in kinds of the cases, registered while a case runs.
std::shared_ptr<void> standIns(THeadlessGuiPlatform&, TScriptEngine& engine)
{
  fileStandInClasses(&engine.Engine());
  auto scopes = std::make_shared<std::vector<std::unique_ptr<TControlClassScope>>>();
  scopes->push_back(std::make_unique<TControlClassScope>(u"TButton"_s, namedLeaf()));
  // The panel is made as a container and not as a leaf, so that a case can add controls to it.
  scopes->push_back(std::make_unique<TControlClassScope>(
      u"TPanel"_s,
      TControlClass{[](TContainer& owner, const TControlArgs& args) -> std::unique_ptr<TCustomControl> {
                      return std::make_unique<TBox>(&owner, varToStr(args.value(0)));
                    },
                    {}}));
  for (const QString& name : {u"TTextEdit"_s, u"TComboBox"_s, u"TListBox"_s, u"TListView"_s})
    scopes->push_back(std::make_unique<TControlClassScope>(name, printingLeaf(name)));
  return scopes;
}

class ContainerScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(ContainerScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &standIns);
}

// The cases are listed from the directory when the tests are set up, so a new .pas file there
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Scripts,
                         ContainerScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

// --- Factories of kinds nobody registered ---

struct TUnregisteredRow {
  const char* Call; // the factory call on the container c
  // The unregistered rows look for this name in the error text; the registered ones compare it
  // with the ClassName the script prints.
  const char* ClassName;
};

// GoogleTest finds this overload through the row's type and shows the factory call in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TUnregisteredRow& row, std::ostream* os)
{
  *os << row.Call;
}

class UnregisteredKind : public testing::TestWithParam<TUnregisteredRow> {};

// The factory call stands in a try block, so the finally part still prints the count after the
// error. One run thus gives both the message and the number of children left behind.
TEST_P(UnregisteredKind, RaisesControlClassIsNotRegistered)
{
  const TUnregisteredRow& row = GetParam();
  const QString text = u"c := TContainer.Create(nil);\ntry\n  c."_s + QString::fromUtf8(row.Call)
                       + u";\nfinally\n  print(c.Count);\n  c.free;\nend;\n"_s;
  const control_script::TRun run = control_script::run(text, {});
  // The message ends with the script position; cutting at " at line" leaves the part that doesn't
  // depend on the script's layout.
  EXPECT_EQ(run.Error.section(u" at line"_s, 0, 0).toStdString(),
            "Control class " + std::string(row.ClassName) + " is not registered");
  // A count of 0 shows that the failed factory left no half-made child in the container.
  EXPECT_EQ(run.Output.join(u'\n').toStdString(), "0");
}

// A container a script makes only holds controls: Tab never stops on it, which has no name to
// speak.
TEST(ScriptContainer, IsNoTabStop)
{
  const control_script::TRun run =
      control_script::run(u"c := TContainer.Create(nil);\ntry\n  printTabStop(c);\nfinally\n  c.free;\nend;\n"_s,
                          [](THeadlessGuiPlatform&, TScriptEngine& engine) -> std::shared_ptr<void> {
                            // The script gets a native procedure that looks at the container's
                            // native window and prints what it finds.
                            engine.Engine().RegisterMagicFunc(
                                u"printTabStop"_s,
                                [](THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&) {
                                  // An argument that isn't a container gives null here and prints
                                  // "no container", so a wrong argument can't pass for the
                                  // expected answer.
                                  const auto* container =
                                      dynamic_cast<TContainer*>(VarToObject(TScriptArgs(params, top, count).Value(0)));
                                  control_script::printLine(!container                    ? u"no container"_s
                                                            : container->Obj()->tabStop() ? u"tab stop"_s
                                                                                          : u"no tab stop"_s);
                                },
                                1,
                                u"procedure printTabStop(c)"_s);
                            // There is nothing to keep alive during the run: the procedure is
                            // registered with the engine itself.
                            return nullptr;
                          });
  EXPECT_EQ(run.Error.toStdString(), "");
  EXPECT_EQ(run.Output.join(u'\n').toStdString(), "no tab stop");
}

// The leaf kinds the library registers: each factory appends its control.
class RegisteredLeafKind : public testing::TestWithParam<TUnregisteredRow> {};

TEST_P(RegisteredLeafKind, AppendsItsControl)
{
  const TUnregisteredRow& row = GetParam();
  // The class name is read from the value the factory returns, so the test covers that result as
  // well as the child count printed afterwards.
  const QString text = u"c := TContainer.Create(nil);\ntry\n  print(c."_s + QString::fromUtf8(row.Call)
                       + u".ClassName);\nfinally\n  print(c.Count);\n  c.free;\nend;\n"_s;
  const control_script::TRun run = control_script::run(text, {});
  EXPECT_EQ(run.Error.toStdString(), "");
  EXPECT_EQ(run.Output.join(u'\n').toStdString(), std::string(row.ClassName) + "\n1");
}

// Some calls are written in lower case because script names ignore case. The call is also the
// source of the test's name, so two rows with the same call would clash.
const TUnregisteredRow kLeafRows[] = {
    {"addButton('b')", "TButton"},
    {"addCheckBox('c', True)", "TCheckBox"},
    {"addDateEdit('d', 1, 0, 2)", "TDateEdit"},
    {"addTrackBar('t', 5)", "TTrackBar"},
    {"addtextedit('t')", "TTextEdit"},
    {"addshortcutedit('s', 16449)", "TShortCutEdit"},
    {"addcombobox()", "TComboBox"},
    {"addLabel()", "TLabel"},
    {"addImage('i')", "TImage"},
    {"addPaintBox('pb', False, 1, 2, 3, 4)", "TPaintBox"},
    {"addWebBrowser('w', 'text')", "TWebBrowser"},
};

INSTANTIATE_TEST_SUITE_P(Factories,
                         RegisteredLeafKind,
                         testing::ValuesIn(kLeafRows),
                         test_rows::TNameFrom<&TUnregisteredRow::Call>());

// These rows hold only while nothing linked into the test program registers the class they name.
const TUnregisteredRow kUnregisteredRows[] = {
    {"addChatPanel('chat')", "TChatPanel"},
    {"addCustomExPanel(nil, 'x')", "TCustomExPanel"},
    {"addCardsExPanel(nil, 'x', 1)", "TCardsExPanel"},
    {"addBoardExPanel(nil, 'x', 1, 90)", "TBoardExPanel"},
    {"addDiceExPanel(nil)", "TDiceExPanel"},
};

INSTANTIATE_TEST_SUITE_P(Factories,
                         UnregisteredKind,
                         testing::ValuesIn(kUnregisteredRows),
                         test_rows::TNameFrom<&TUnregisteredRow::Call>());

} // namespace
