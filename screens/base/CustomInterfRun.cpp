// TCustomInterf: compiling and running the script, running it again, tearing it down, the
// calls of its routines and the error report.
#include "screens/base/CustomInterf.h"

#include "appcore/SharedObjects.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ScriptException.h"
#include "cross_controls/forms/MirvoForm.h"
#include "lang/CustomLang.h"
#include "screens/base/CustomInterf_p.h"
#include "screens/base/EngineCrossing.h"
#include "screens/base/ExData.h"
#include "screens/base/ScreenThread_p.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The separator of the parts of a script error report.
constexpr QChar kReportSeparator = u'\r';

// Runs fn; the message of an exception of the ordinary kind it raises (every exception of the
// system's classes and every std::exception, and a raised script object that is no exception)
// is the answer, and a script error's line text goes into lineText. Other exceptions pass on.
template <typename F> std::optional<QString> ordinaryError(F&& fn, QString& lineText)
{
  lineText.clear();
  try {
    fn();
  } catch (const EHtScriptException& e) {
    lineText = e.LastLineText;
    return e.message();
  } catch (const Exception& e) {
    return e.message();
  } catch (const TScriptRaisedObject&) {
    return u"A script raised an object that is no exception"_s;
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return std::nullopt;
}

} // namespace

void TCustomInterf::compileAndRun(bool aCompiled)
{
  // 1, 2.
  fICS = TInterfaceCreationState::icsCompiling;
  fSP = std::make_unique<TScriptEngine>(fSource);
  PrepareParser(*fSP);
  // 3.
  if (const std::optional<QString> error = ordinaryError([this] { fSP->Compile(); }, fErrorLineText)) {
    if (!fCached)
      showMessageErr(*error);
    fsScriptError(u"compileAndRun"_s, *error);
    fError = *error;
    dropEngine();
  }
  // 4.
  InterfaceRun(aCompiled);
}

void TCustomInterf::PrepareParser(TScriptEngine& aParser)
{
  aParser.SetName(fInterfIDStr);
  aParser.SetUnitProvider([this](const QString& name, QString& text) { return GetUnitSource(name, text); });
}

bool TCustomInterf::GetUnitSource(const QString&, QString&)
{
  return false;
}

void TCustomInterf::InterfaceRun(bool aCompiled)
{
  // 2.
  if (!fSP) {
    fallBack();
    return;
  }
  // 3.
  if (fForm) {
    fForm->BeginFormUpdate();
    fForm->SetRightToLeft(GlobalLang && GlobalLang->isRTL());
  }
  // 4.
  const std::optional<QString> error = ordinaryError(
      [this] {
        struct TEndFormUpdate {
          TCustomInterf& screen;
          ~TEndFormUpdate()
          {
            if (screen.fForm)
              screen.fForm->EndFormUpdate();
          }
        } endUpdate{*this};
        fSP->Run();
      },
      fErrorLineText);
  // 5.
  if (!error) {
    if (aCompiled)
      SetICS(TInterfaceCreationState::icsCompiled);
    else
      fICS = TInterfaceCreationState::icsDone;
    return;
  }
  // 6.
  fError = *error;
  if (fCached)
    writeLog(*error);
  else
    fsScriptError(u"InterfaceRun"_s, *error);
  ClearCaches();
  dropEngine();
  if (fStart != kLoginScript)
    fallBack();
}

// Without a script: the main screen starts the sign-in script, unless that is what failed
// (it then stays open without a script, and the failure is not repeated); any other screen
// closes.
void TCustomInterf::fallBack()
{
  if (!isMWNDTS()) {
    Close(false);
    return;
  }
  if (fStart != kLoginScript)
    Start(kLoginScript.toString(), TVariantDynArray());
}

void TCustomInterf::RestartScript()
{
  Clear();
  fInterfInitialized = false;
  InterfaceRun(true);
}

void TCustomInterf::DestroyScript()
{
  // 1.
  if (!fSP)
    return;
  // 2, 3.
  fDestroyed = true;
  fInterfInitialized = false;
  FireOnClose();
  // 4, 5, 6, 7.
  exDataClearItems();
  Clear();
  dropEngine();
  ClearEvents();
}

void TCustomInterf::dropEngine()
{
  if (std::unique_ptr<TScriptEngine> engine = std::move(fSP))
    engine->Close();
}

TVariant TCustomInterf::Call(const QString& aMethod, const TVariantDynArray& aParams, THtScriptParser* aCaller)
{
  assertScreenThread();
  if (!fSP)
    return TVariant::null();
  const TBusy busy(*this);
  const TEngineCrossing crossing(aCaller, *fSP);
  return fSP->CallIfExists(aMethod, aParams);
}

void TCustomInterf::fsScriptError(const QString& strClass, const QString& strMess)
{
  // 1, 2, 3.
  QString text = strMess.trimmed();
  if (fSP) {
    // The engine's line of the error; a compile error names its line in the exception.
    QString line = fSP->ExceptionLineText();
    if (line.isEmpty())
      line = fErrorLineText;
    text = QString(strClass + kReportSeparator + text + kReportSeparator + line).trimmed();
  }
  text = QString(text + kReportSeparator + fInterfIDStr).trimmed();
  // 4, 5.
  writeLog(text);
  if (!fInterfaceUpdated)
    showMessageErr(text);
}
