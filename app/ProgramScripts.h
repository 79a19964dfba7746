// What scripts see of the program: every script group registered on the global engine, whose
// scope each screen's script sees.
#pragma once

// Registers the groups in their order (the built-in library, the core, media, controls,
// animation, network, screens, rooms, games), each at most once per process. The program calls
// it before its core starts; tests that run the program's own screens call it likewise.
void RegisterProgramScripts();
