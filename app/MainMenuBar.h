#pragma once

#include "platform/MenuBar.h"

#include <memory>

// The program's one menu bar, shared by the application and the main window:
// File with Quit, Edit with the standard entries.
class MainMenuBar : public platform::MenuBar {
public:
    // The one bar; the first call builds it.
    static std::shared_ptr<MainMenuBar> Instance();

    void Constructor();

private:
    void Untitled0();
    void Untitled1();
};
