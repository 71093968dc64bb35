#pragma once

// Header only: it needs the program's own libraries, which only the program
// test binaries link.

#include "app/Startup.h"
#include "platform/MsgBox.h"
#include "platform/Runtime.h"
#include "support/TempHome.h"
#include "window/Window1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Starts the program in this process as its start-up does, up to the event
// loop, in a temporary home. Message boxes are recorded instead of shown.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMsgBoxHandlerForTesting([this](const std::string& text) { messageBoxes.push_back(text); });
    }

    void TearDown() override { platform::SetMsgBoxHandlerForTesting({}); }

    // Sets up the home before the start; the window's opening reads it.
    TempHome& Home(TempHome::Layout layout = TempHome::Layout::KeyFolder)
    {
        if (!m_home)
            m_home = std::make_unique<TempHome>(layout);
        return *m_home;
    }

    Window1& StartProgram()
    {
        Home();
        platform::RuntimeSetExceptionHelper(&CallFunctionWithExceptionHandling);
        EarlyStartup();
        platform::RunFrameworkInitialization(&LateStartup);
        return Window1::Instance();
    }

    std::vector<std::string> messageBoxes;

private:
    std::unique_ptr<TempHome> m_home;
};

}
