#pragma once

#include <exception>
#include <functional>

namespace platform {

// Runs `function(argument)` and gives back the RuntimeException that escaped
// it, or a null pointer when it ended normally. Anything else passes on.
using ExceptionHelper = std::exception_ptr (*)(void (*function)(void*), void* argument);

// The run time's own start: the Qt application object, SIGPIPE ignored (a
// write to a peer that has gone must never end the process) and the open-file
// limit raised to its hard limit.
void RuntimeInit(int& argc, char** argv);

void RuntimeSetExceptionHelper(ExceptionHelper helper);
void RuntimeInitExternalClasses();
void InitPluginEntrypoints();
bool PluginEntrypointsReady();

// Initialises the framework and calls `lateStartup` back once.
void RunFrameworkInitialization(void (*lateStartup)());

// Runs the event loop until the application quits; gives the quit code.
int RuntimeRun();

// The framework's handling of an exception that nothing caught: it is
// reported on stderr and the process will end with a non-zero status.
void UnhandledException(std::exception_ptr exception);

// Releases the open windows and the application object, then the Qt
// application; gives the process's exit status.
int RuntimeFinalize();

// Every event the framework raises into program code goes through here: the
// handler runs through the exception helper, and an exception that escapes it
// is reported on stderr while the event loop keeps running.
void RaiseEvent(const std::function<void()>& handler);

}
