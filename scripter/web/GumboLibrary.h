// gumbo, the HTML parser, is opened when a function of it is first called rather than loaded
// with the program (GumboLibrary.cpp defines the functions the web library calls, each
// forwarding to gumbo's own): a start that parses no HTML never maps it.
#pragma once

#include <gumbo.h>

// gumbo's default options (its kGumboDefaultOptions, a variable the program cannot forward),
// opening gumbo on first use; null when gumbo cannot be opened (the log says why, once).
const GumboOptions* gumboDefaultOptions();
