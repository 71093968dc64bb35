#include "platform/Runtime.h"

#include "platform/Application.h"
#include "platform/RuntimeException.h"
#include "platform/Window.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace platform {

namespace {

std::unique_ptr<QApplication> s_qtApplication;
ExceptionHelper s_exceptionHelper = nullptr;
bool s_pluginsReady = false;
int s_exitStatus = 0;

void raiseOpenFileLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void report(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Unhandled exception: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception of an unknown kind\n");
    }
}

void callHandler(void* handler)
{
    (*static_cast<const std::function<void()>*>(handler))();
}

}

void RuntimeInit(int& argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    raiseOpenFileLimit();
    s_qtApplication = std::make_unique<QApplication>(argc, argv);
    // The program ends when its main window asks to, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);
}

void RuntimeSetExceptionHelper(ExceptionHelper helper) { s_exceptionHelper = helper; }

void RuntimeInitExternalClasses() { }

void InitPluginEntrypoints() { s_pluginsReady = true; }

bool PluginEntrypointsReady() { return s_pluginsReady; }

void RunFrameworkInitialization(void (*lateStartup)())
{
    // An exception from the callback goes back to the caller, so that a
    // failed start ends the process instead of leaving it without a window.
    lateStartup();
}

int RuntimeRun()
{
    if (auto quit = Application::RequestedQuitCode())
        return *quit;
    return QApplication::exec();
}

void UnhandledException(std::exception_ptr exception)
{
    report(exception);
    s_exitStatus = 1;
}

int RuntimeFinalize()
{
    Window::ReleaseAllWindows();
    Application::ReleaseAppObject();
    s_qtApplication.reset();
    if (s_exitStatus == 0)
        s_exitStatus = Application::RequestedQuitCode().value_or(0);
    return s_exitStatus;
}

void RaiseEvent(const std::function<void()>& handler)
{
    // Once the application is ending, no further event reaches the program:
    // a late request must not find the main window gone and make a new one.
    if (Application::RequestedQuitCode())
        return;
    try {
        if (s_exceptionHelper) {
            std::exception_ptr escaped = s_exceptionHelper(&callHandler, const_cast<std::function<void()>*>(&handler));
            if (escaped)
                report(escaped);
        } else {
            handler();
        }
    } catch (...) {
        // Nothing may unwind through Qt's event loop: whatever the helper let
        // pass is reported here too, and the loop goes on.
        report(std::current_exception());
    }
}

}
