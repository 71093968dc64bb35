/*
 * Rebuilds a Qt menu bar from the MenuBar model, one QMenu per menu and one level of entries below
 * it. Texts, names, visibility and shortcuts are copied at that moment, so later changes to the
 * model show only after another call. Quit entries raise the application's quit action, while
 * standard Edit entries look up the focused widget each time they are chosen.
 */
#include "platform/NativeMenus.h"

#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "platform/Runtime.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <map>

namespace platform {

namespace {

// The standard Edit entries act on the focused control by themselves, through
// the slot of that name, when the control has one.
const std::map<std::string, const char*>& standardEditSlots()
{
    static const std::map<std::string, const char*> editSlots {
        { "EditUndo", "undo" }, { "EditCut", "cut" }, { "EditCopy", "copy" },
        { "EditPaste", "paste" }, { "EditClear", "del" }, { "EditSelectAll", "selectAll" },
    };
    return editSlots;
}

bool focusedWidgetHasSlot(const char* slot)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return false;
    // Qt finds methods by full signature, so "undo" is looked up as "undo()"; inherited slots
    // count too.
    QByteArray signature = QByteArray(slot) + "()";
    return focused->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

QKeySequence nativeShortcut(const std::string& shortcut)
{
    QString text = QString::fromStdString(shortcut);
    // Qt's portable text has no "Cmd" modifier: "Cmd+Shift+S" must become "Ctrl+Shift+S" before it
    // is parsed.
    text.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

void addEntry(QMenu& menu, const MenuItem& item)
{
    if (item.IsSeparator()) {
        menu.addSeparator()->setVisible(item.Visible());
        return;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.Text()));
    action->setObjectName(QString::fromStdString(item.Name()));
    action->setVisible(item.Visible());
    if (item.KeyboardShortcut() && !item.KeyboardShortcut()->empty())
        action->setShortcut(nativeShortcut(*item.KeyboardShortcut()));
    if (item.IsQuitItem()) {
        action->setMenuRole(QAction::QuitRole);
        QObject::connect(action, &QAction::triggered, [] { RaiseEvent(&Application::QuitAction); });
        return;
    }
    auto slot = standardEditSlots().find(item.Name());
    if (slot == standardEditSlots().end())
        return;
    // Points to a string literal in the static map, so the lambdas can keep the pointer after this
    // function returns.
    const char* slotName = slot->second;
    QObject::connect(action, &QAction::triggered, [slotName] {
        // Checked again here because a shortcut can trigger the action without the menu being
        // opened, and focus may have moved.
        if (focusedWidgetHasSlot(slotName))
            QMetaObject::invokeMethod(QApplication::focusWidget(), slotName);
    });
    if (item.AutoEnable()) {
        // With the action as context object, the connection ends when the action is destroyed, so
        // the captured pointer is not used afterwards.
        QObject::connect(&menu, &QMenu::aboutToShow, action,
            [action, slotName] { action->setEnabled(focusedWidgetHasSlot(slotName)); });
    }
}

}

void PopulateNativeMenuBar(QMenuBar& native, const MenuBar& bar)
{
    native.clear();
    for (std::size_t i = 0; i < bar.Count(); ++i) {
        const MenuItem& entry = *bar.Item(i);
        QMenu* menu = native.addMenu(QString::fromStdString(entry.Text()));
        menu->setObjectName(QString::fromStdString(entry.Name()));
        menu->menuAction()->setVisible(entry.Visible());
        for (std::size_t j = 0; j < entry.Count(); ++j)
            addEntry(*menu, *entry.Item(j));
    }
}

}
