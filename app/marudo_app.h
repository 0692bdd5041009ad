#pragma once
// The marudo3d program: reads the command line, starts the engine and the game, runs the
// frame loop until the window closes or the requested frames or seconds have run.
namespace app {

// Exit codes: 0 on a normal end, 2 for a bad command line, 1 for a fault at start.
int RunMarudo(int argc, const char* const* argv);

}  // namespace app
