/*
 * Runs the started program's event loop and checks what ends it and what does not. Actions are
 * queued on timers before RuntimeRun is called, because that call returns only when the loop has
 * ended. The last test needs no loop and looks at the application object alone.
 */
#include "support/ProgramFixture.h"

#include "app/App.h"
#include "platform/Application.h"
#include "platform/RuntimeException.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>

using testsupport::ProgramFixture;

namespace {

class ShutdownTest : public ProgramFixture { };

TEST_F(ShutdownTest, ClosingTheWindowEndsTheLoopWithStatusZero)
{
    Window1& window = StartProgram();
    // A zero timer fires only once the loop is running, so the close happens inside RuntimeRun.
    QTimer::singleShot(0, [&] { window.NativeWidget()->close(); });
    EXPECT_EQ(platform::RuntimeRun(), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(platform::Window::GetImplicitWindow("Window1.Window1"), nullptr);
}

TEST_F(ShutdownTest, TheQuitItemClosesTheWindowAndEndsTheLoop)
{
    Window1& window = StartProgram();
    auto* quit = window.NativeWidget()->findChild<QMenuBar*>()->findChild<QAction*>("FileQuit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Triggers the action directly, so the shortcut is checked by its value above and not by a key
    // press.
    QTimer::singleShot(0, quit, &QAction::trigger);
    EXPECT_EQ(platform::RuntimeRun(), 0);
    EXPECT_FALSE(window.IsOpen());
}

TEST_F(ShutdownTest, AnExceptionInAnEventHandlerLeavesTheProgramRunning)
{
    StartProgram();
    bool laterEventRan = false;
    testing::internal::CaptureStderr();
    // The exception is thrown inside RaiseEvent, which must report it on stderr and keep it from
    // leaving the loop.
    QTimer::singleShot(0, [] { platform::RaiseEvent([] { throw platform::RuntimeException("handler failed"); }); });
    // Due after the throwing handler, this shows that the loop still delivers events, and its Quit
    // is what lets RuntimeRun return.
    QTimer::singleShot(10, [&] {
        laterEventRan = true;
        platform::Application::Quit(0);
    });
    EXPECT_EQ(platform::RuntimeRun(), 0);
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(laterEventRan);
    EXPECT_NE(reported.find("handler failed"), std::string::npos);
}

TEST_F(ShutdownTest, TheApplicationObjectIsTheRegisteredOne)
{
    StartProgram();
    EXPECT_EQ(&App::Instance(), platform::Application::GetAppObject());
    EXPECT_EQ(&App::Instance(), &App::Instance());
    EXPECT_TRUE(platform::Application::SupportsHiDPI());
    EXPECT_TRUE(platform::PluginEntrypointsReady());
}

}
