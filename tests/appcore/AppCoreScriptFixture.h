// Script engines for the application core's tests: the global engine carries the
// interpreter's built-ins and the core's registrations, as in the program.
#pragma once

#include "appcore/AppCoreScripts.h"
#include "core/Exception.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts in failure messages as text rather than bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
  *os << '"' << text.toStdString() << '"';
}

namespace appcore_test {

inline std::unique_ptr<THtScriptParser> engine(const QString& text)
{
  RegisterAppCoreScripts(GetScriptGlobal());
  return std::make_unique<THtScriptParser>(text);
}

// The script error's message up to " at line"; "<no error>" when the engine ran through.
inline std::string errorOf(THtScriptParser& script)
{
  try {
    script.Run();
  } catch (const Exception& e) {
    return e.message().section(QStringLiteral(" at line"), 0, 0).toStdString();
  }
  return "<no error>";
}

} // namespace appcore_test
