#pragma once

#include "platform/MenuBar.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The application object: one per run, registered with the framework.
class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void SetMenuBar(std::shared_ptr<platform::MenuBar> bar) { m_menuBar = std::move(bar); }
    const std::shared_ptr<platform::MenuBar>& MenuBar() const { return m_menuBar; }

    // The application's short version string.
    std::string ShortVersion() const;

    static void SetSupportsHiDPI(bool on);
    static bool SupportsHiDPI();

    // The framework holds the registered object for the rest of the run.
    static void RuntimeRegisterAppObject(std::unique_ptr<Application> application);
    static Application* GetAppObject();
    static void ReleaseAppObject();

    // Asks the application to end with `code` once control is back in the
    // event loop (or at once, when the loop has not started yet).
    static void Quit(int code);
    static std::optional<int> RequestedQuitCode();

    // The quit item's action: every open window closes, then the application ends.
    static void QuitAction();

private:
    std::shared_ptr<platform::MenuBar> m_menuBar;
};

}
