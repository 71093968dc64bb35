/*
 * Drives a popup menu from code and watches its selection and its change events. The handlers run
 * inside SetListIndex, so the tests check the results right after the call without turning an
 * event loop.
 */
#include "platform/PopupMenu.h"
#include "platform/Runtime.h"
#include "platform/RuntimeException.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class TestWindow : public platform::Window {
public:
    TestWindow() : platform::Window("Test.TestWindow") { }
};

TEST(PopupMenuTest, ChangeIsRaisedOnlyWhenTheSelectionChanges)
{
    // Declared before the menu, which is built on a reference to it, so that the window is
    // destroyed after the menu.
    auto window = std::make_shared<TestWindow>();
    platform::PopupMenu menu(*window);
    int changes = 0;

    // An empty list with index 0 selects nothing, before or after a handler.
    menu.SetProperties({ { "InitialValue", "" }, { "ListIndex", 0 } });
    menu.AddChangeHandler([&](platform::PopupMenu&) { ++changes; });
    menu.SetProperties({ { "ListIndex", 0 } });
    // -1 stands for no selection; the index 0 asked for has no row to point to.
    EXPECT_EQ(menu.ListIndex(), -1);
    EXPECT_EQ(changes, 0);

    menu.AddRow("a.124.key");
    EXPECT_EQ(menu.ListIndex(), -1) << "adding a row selects nothing by itself";
    EXPECT_EQ(changes, 0);

    menu.SetListIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(menu.Text(), "a.124.key");

    menu.AddRow("b.125.key");
    menu.SetListIndex(1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(menu.Text(), "b.125.key");
    EXPECT_EQ(menu.RowCount(), 2);
    EXPECT_EQ(menu.RowText(0), "a.124.key");
}

TEST(PopupMenuTest, AnExceptionInAHandlerIsReportedAndTheNextEventStillComes)
{
    auto window = std::make_shared<TestWindow>();
    platform::PopupMenu menu(*window);
    int changes = 0;
    menu.AddChangeHandler([&](platform::PopupMenu&) {
        ++changes;
        throw platform::NilObjectException("no such object");
    });
    menu.AddRow("a");
    menu.AddRow("b");

    testing::internal::CaptureStderr();
    menu.SetListIndex(0);
    menu.SetListIndex(1);
    std::string reported = testing::internal::GetCapturedStderr();

    // Two changes show that the first exception neither reached the caller, which would have ended
    // the test, nor cost the handler its place.
    EXPECT_EQ(changes, 2);
    EXPECT_NE(reported.find("no such object"), std::string::npos);
}

}
