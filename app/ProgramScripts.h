// What scripts see of the program: every script group registered on the global engine, whose
// scope each screen's script sees.
#pragma once

// Registers the groups in their order (the built-in library, the core, media, controls,
// animation, network, screens, rooms, games), each at most once per process. The program calls
// it before its core starts; tests that run the program's own screens call it likewise.
void RegisterProgramScripts();

// Registers the makers of the game data that screens' scripts make ("addCustomExData"). The
// makers belong to the screens, so this runs on the main thread once the platform is installed
// (the program calls it right after RegisterProgramScripts).
void RegisterProgramExDataMakers();
