/*
 * Compares the program's menu bar with tables of expected entries, both in the platform's own menu
 * objects and in the Qt menus made from them. Each test starts the program through the fixture,
 * then takes the shared bar from MainMenuBar. The second test checks that the application and the
 * window hold that same bar.
 */
#include "support/ProgramFixture.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/RuntimeException.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using testsupport::ProgramFixture;

namespace {

class MenuBarTest : public ProgramFixture { };

// One expected menu entry. The shortcut is written "Cmd+" in the menu object and "Ctrl+" in Qt's
// portable text, so both spellings are listed. An empty shortcut was assigned as empty, which
// differs from null: EditClear expects "", a separator expects no value.
struct Entry {
    const char* name;
    const char* text;
    const char* shortcut; // null: never assigned
    const char* nativeShortcut;
};

const Entry kFileMenu[] = { { "FileQuit", "&Quit", "Cmd+Q", "Ctrl+Q" } };
const Entry kEditMenu[] = {
    { "EditUndo", "&Undo", "Cmd+Z", "Ctrl+Z" },
    { "EditSeparator1", "-", nullptr, "" },
    { "EditCut", "Cu&t", "Cmd+X", "Ctrl+X" },
    { "EditCopy", "&Copy", "Cmd+C", "Ctrl+C" },
    { "EditPaste", "&Paste", "Cmd+V", "Ctrl+V" },
    { "EditClear", "&Delete", "", "" },
    { "EditSeparator2", "-", nullptr, "" },
    { "EditSelectAll", "Select &All", "Cmd+A", "Ctrl+A" },
};

// Checks one menu and its Qt counterpart entry by entry, pairing them by position, so the order of
// the table matters too.
void expectMenu(const platform::MenuItem& menu, const char* name, const char* text,
    const Entry* entries, std::size_t count, QMenu* native)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(menu.Name(), name);
    EXPECT_EQ(menu.Text(), text);
    EXPECT_EQ(menu.KeyboardShortcut(), std::optional<std::string>(""));
    // The counts must agree before the loop indexes the menu, the actions and the table together.
    // A failed ASSERT leaves only this function, so the caller still goes on to the next menu.
    ASSERT_EQ(menu.Count(), count);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->title().toStdString(), text);
    QList<QAction*> actions = native->actions();
    ASSERT_EQ(std::size_t(actions.size()), count);
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& expected = entries[i];
        const platform::MenuItem& item = *menu.Item(i);
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(item.Name(), expected.name);
        EXPECT_EQ(item.Text(), expected.text);
        EXPECT_TRUE(item.AutoEnable());
        EXPECT_TRUE(item.Visible());
        EXPECT_EQ(item.KeyboardShortcut(),
            expected.shortcut ? std::optional<std::string>(expected.shortcut) : std::nullopt);
        EXPECT_EQ(actions[i]->isSeparator(), item.IsSeparator());
        EXPECT_EQ(actions[i]->shortcut().toString().toStdString(), expected.nativeShortcut);
        // A separator's Qt text is left unchecked; its "-" is only expected in the menu object.
        if (!item.IsSeparator()) {
            EXPECT_EQ(actions[i]->text().toStdString(), expected.text);
        }
    }
}

TEST_F(MenuBarTest, TheBarHoldsFileAndEditWithTheirEntries)
{
    Window1& window = StartProgram();
    auto bar = MainMenuBar::Instance();
    ASSERT_EQ(bar->Count(), 2u);
    auto* native = window.NativeWidget()->findChild<QMenuBar*>();
    ASSERT_NE(native, nullptr);
    // isHidden asks about the bar itself, whereas isVisible would also depend on its parents being
    // shown.
    EXPECT_FALSE(native->isHidden());
    expectMenu(*bar->Item(0), "FileMenu", "&File", kFileMenu, std::size(kFileMenu), native->findChild<QMenu*>("FileMenu"));
    expectMenu(*bar->Item(1), "EditMenu", "&Edit", kEditMenu, std::size(kEditMenu), native->findChild<QMenu*>("EditMenu"));
    EXPECT_TRUE(bar->Item(0)->Item(0)->IsQuitItem());
}

TEST_F(MenuBarTest, ApplicationAndWindowShareOneBarBuiltOnce)
{
    Window1& window = StartProgram();
    auto bar = MainMenuBar::Instance();
    EXPECT_EQ(App::Instance().MenuBar(), bar);
    EXPECT_EQ(window.MenuBar(), bar);
    EXPECT_EQ(MainMenuBar::Instance(), bar);
    // Building the entries a second time into the same bar would raise these counts above 1 and 8.
    EXPECT_EQ(bar->Child("FileMenu")->Count(), 1u);
    EXPECT_EQ(bar->Child("EditMenu")->Count(), 8u);
    // An unknown name throws instead of giving null, so the chained calls above need no check.
    EXPECT_THROW(bar->Child("HelpMenu"), platform::NilObjectException);
}

}
