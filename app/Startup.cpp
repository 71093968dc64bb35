/*
 * Takes the program from early setup to the event loop. Main installs the exception helper, lets
 * EarlyStartup register the application object with its menu bar, passes LateStartup to the
 * framework's initialization and then starts the runtime loop.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/Application.h"
#include "platform/Runtime.h"
#include "platform/RuntimeException.h"
#include "window/Window1.h"

std::exception_ptr CallFunctionWithExceptionHandling(void (*function)(void*), void* argument)
{
    try {
        function(argument);
    } catch (const platform::RuntimeException&) {
        // Only RuntimeException and types derived from it become a return value; any other
        // exception passes on to the caller.
        return std::current_exception();
    }
    return nullptr;
}

void Main()
{
    try {
        platform::RuntimeSetExceptionHelper(&CallFunctionWithExceptionHandling);
        EarlyStartup();
        platform::RunFrameworkInitialization(&LateStartup);
        platform::RuntimeRun();
    } catch (...) {
        platform::UnhandledException(std::current_exception());
    }
}

void EarlyStartup()
{
    platform::Application::SetSupportsHiDPI(true);
    platform::RuntimeInitExternalClasses();
    platform::InitPluginEntrypoints();
    InitFileTypes();
    NewAppInstance();
    ApplicationAddMenuHandlers();
}

void InitFileTypes() { }

void NewAppInstance()
{
    auto app = std::make_unique<App>();
    app->Constructor();
    // The bar is set before the move below, which leaves app null.
    app->SetMenuBar(MainMenuBar::Instance());
    platform::Application::RuntimeRegisterAppObject(std::move(app));
}

void ApplicationAddMenuHandlers() { }

void LateStartup() { MakeDefaultView(); }

void MakeDefaultView() { Window1::Instance(); }
