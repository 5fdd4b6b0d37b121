// The program's whole road, as the entry point runs it: the single-instance
// lock, the log, the check of the description files, the long-lived objects,
// the settings and start-up keys, the engine core and the profile store, the
// game and the menu, the application's run, and the end. An exception
// anywhere from the check to the end of the run ends in one catch, like
// every other failure: the long-lived objects end in the reverse order of
// their making, and the reason goes to the log, standard error and a box.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The stages of the road, in order.
enum class StartStep {
    Check,    // the description files are read once
    Objects,  // the long-lived objects are made
    Settings, // the settings, the start-up keys, the playfield, the command line
    Core,     // the engine core and the profile store start
    Assembly, // the game's and the menu's parts are put together
    Run,      // the application object runs
};

// Called before each stage; a test throws from it to end the road there.
using StartStepHook = std::function<void(StartStep)>;

// Runs the program with its arguments (those after the program's name) and
// returns its exit status: 0 when it started and ended in order, else 1.
int RunProgram(const std::vector<std::string>& args, const StartStepHook& before_step = {});
