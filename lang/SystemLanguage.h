// The default language of the user interface, taken from the locale variables.
#pragma once

#include <QString>

#include <functional>

// The language code of the first set variable of LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG, mapped to the codes the program ships texts for: "nb" and "nn" give
// "no", "zh_*" gives "zh", "C" and "POSIX" give "en", and any language outside the table gives
// "en". env reads a variable (empty: unset); by default the process environment.
QString systemLanguageCode(const std::function<QString(const char*)>& env = {});
