// The built-in groups of the web library, registered on the global engine in the order of
// scripter/all/ScriptLibrary.cpp. JQuery, a magic routine, registers with the magic group
// (RegisterMagicFunctions takes its body, MagicJQuery.h).
#pragma once

class THtScriptGlobal;

// ObjecttoXML, then the node classes, the HTTP client, XML and HTML nodes (BuiltinWeb.cpp).
void RegisterWebClasses(THtScriptGlobal& global);
