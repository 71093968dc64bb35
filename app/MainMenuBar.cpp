/*
 * Builds the menu bar on first request and keeps it in a file-level shared pointer, so later
 * requests return the same object. Constructor fills it in two steps, File then Edit, and each
 * step passes entries to build, which creates, configures and attaches one item. A menu has to be
 * built before its entries, because they look it up in the bar by name.
 */
#include "app/MainMenuBar.h"

#include "platform/QuitMenuItem.h"

#include <optional>
#include <string>

namespace {

std::shared_ptr<MainMenuBar> s_implicitInstance;

struct Entry {
    const char* name;
    const char* text;
    // Separators never get a shortcut assigned.
    std::optional<const char*> shortcut;
    // The menu it goes into; null for a menu of the bar.
    const char* menu;
    bool quitItem { false };
};

void build(MainMenuBar& bar, const Entry& entry)
{
    std::shared_ptr<platform::MenuItem> item = entry.quitItem
        ? std::shared_ptr<platform::MenuItem>(std::make_shared<platform::QuitMenuItem>())
        : std::make_shared<platform::MenuItem>();
    item->Constructor();
    item->SetName(entry.name);
    item->SetAutoEnable(true);
    item->SetText(entry.text);
    item->SetVisible(true);
    // An empty string still counts as a shortcut to set: EditClear gets "", while EditSeparator1
    // holds nullopt and skips the call.
    if (entry.shortcut)
        item->SetKeyboardShortcut(*entry.shortcut);
    if (entry.menu)
        bar.Child(entry.menu)->Append(item);
    else
        bar.Append(item);
}

}

std::shared_ptr<MainMenuBar> MainMenuBar::Instance()
{
    if (!s_implicitInstance) {
        auto bar = std::make_shared<MainMenuBar>();
        bar->Constructor();
        // Stored only once Constructor has returned, so an exception there leaves the pointer
        // empty and the next call starts afresh.
        s_implicitInstance = bar;
    }
    return s_implicitInstance;
}

void MainMenuBar::Constructor()
{
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0()
{
    build(*this, { "FileMenu", "&File", "", nullptr });
    build(*this, { "FileQuit", "&Quit", "Cmd+Q", "FileMenu", true });
}

void MainMenuBar::Untitled1()
{
    // Items are appended in table order, so EditMenu has to stay first.
    static const Entry entries[] = {
        { "EditMenu", "&Edit", "", nullptr },
        { "EditUndo", "&Undo", "Cmd+Z", "EditMenu" },
        { "EditSeparator1", "-", std::nullopt, "EditMenu" },
        { "EditCut", "Cu&t", "Cmd+X", "EditMenu" },
        { "EditCopy", "&Copy", "Cmd+C", "EditMenu" },
        { "EditPaste", "&Paste", "Cmd+V", "EditMenu" },
        { "EditClear", "&Delete", "", "EditMenu" },
        { "EditSeparator2", "-", std::nullopt, "EditMenu" },
        { "EditSelectAll", "Select &All", "Cmd+A", "EditMenu" },
    };
    for (const Entry& entry : entries)
        build(*this, entry);
}
