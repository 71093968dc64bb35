#pragma once

#include <exception>

// The start of the program, from the process entry to the event loop.
void Main();
void EarlyStartup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void LateStartup();
void MakeDefaultView();

// The exception helper through which the framework runs every handler: it
// gives back the framework's exception that escaped, or null.
std::exception_ptr CallFunctionWithExceptionHandling(void (*function)(void*), void* argument);
