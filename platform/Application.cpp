/*
 * Keeps the process-wide application state in file-level variables: the owned application object,
 * the quit code and the HiDPI flag. QuitAction closes the windows and then goes through Quit,
 * which records the code and tells Qt's loop to exit.
 */
#include "platform/Application.h"

#include "platform/Window.h"

#include <QCoreApplication>

namespace platform {

namespace {
std::unique_ptr<Application> s_appObject;
std::optional<int> s_quitCode;
bool s_hiDPI = false;
}

std::string Application::ShortVersion() const { return VUMO_SHORT_VERSION; }

void Application::SetSupportsHiDPI(bool on)
{
    // Qt 6 always scales for high-resolution screens; pictures are drawn at
    // their logical size on them.
    s_hiDPI = on;
}

bool Application::SupportsHiDPI() { return s_hiDPI; }

void Application::RuntimeRegisterAppObject(std::unique_ptr<Application> application)
{
    // An object registered earlier is destroyed here.
    s_appObject = std::move(application);
}

Application* Application::GetAppObject() { return s_appObject.get(); }

void Application::ReleaseAppObject() { s_appObject.reset(); }

void Application::Quit(int code)
{
    // The first code wins: Quit(3) followed by Quit(0) still exits with 3.
    if (!s_quitCode)
        s_quitCode = code;
    // Qt ignores this call while no loop is running; the stored code then remains readable through
    // RequestedQuitCode.
    QCoreApplication::exit(*s_quitCode);
}

std::optional<int> Application::RequestedQuitCode() { return s_quitCode; }

void Application::QuitAction()
{
    Window::CloseAllWindows();
    Quit(0);
}

}
