/*
 * Wraps a QComboBox as a control and forwards its index changes to the registered handlers. AddRow
 * leaves the selection as it was and raises nothing, while SetListIndex goes through Qt's signal.
 * In a property list, InitialValue has to come before ListIndex, since the row must exist when it
 * is selected.
 */
#include "platform/PopupMenu.h"

#include "platform/Runtime.h"
#include "platform/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>

namespace platform {

static QComboBox* comboBox(QWidget* widget) { return static_cast<QComboBox*>(widget); }

PopupMenu::PopupMenu(Window& window)
    : Control(new QComboBox(window.ContentWidget()))
{
    QComboBox* box = comboBox(NativeWidget());
    // The box is the context object, so the connection ends with the widget.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int) {
        for (const auto& handler : m_changeHandlers)
            RaiseEvent([&] { handler(*this); });
    });
}

void PopupMenu::AddRow(const std::string& text)
{
    QComboBox* box = comboBox(NativeWidget());
    int selected = box->currentIndex();
    // Adding the first row would select it by itself; the selection changes
    // only when asked for.
    QSignalBlocker blocker(box);
    box->addItem(QString::fromStdString(text));
    // In an empty box the index was -1 and addItem made it 0; this sets it back to -1 while
    // signals are still blocked.
    box->setCurrentIndex(selected);
}

int PopupMenu::RowCount() const { return comboBox(NativeWidget())->count(); }

std::string PopupMenu::RowText(int row) const
{
    return comboBox(NativeWidget())->itemText(row).toStdString();
}

int PopupMenu::ListIndex() const { return comboBox(NativeWidget())->currentIndex(); }

void PopupMenu::SetListIndex(int index)
{
    // Qt emits the signal only when the index differs, so setting the current row again raises no
    // Change.
    comboBox(NativeWidget())->setCurrentIndex(index);
}

std::string PopupMenu::Text() const
{
    QComboBox* box = comboBox(NativeWidget());
    return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}

void PopupMenu::AddChangeHandler(ChangeHandler handler)
{
    m_changeHandlers.push_back(std::move(handler));
}

void PopupMenu::ApplyProperty(const std::string& key, const PropertyValue& value)
{
    if (key == "InitialValue") {
        // Rows of the initial value are separated by CR; an empty one gives none.
        QString text = QString::fromStdString(value.AsText());
        if (!text.isEmpty()) {
            // Empty parts are kept: "A\rB" gives two rows, and "A\r" gives "A" and an empty row.
            for (const QString& row : text.split(QLatin1Char('\r')))
                AddRow(row.toStdString());
        }
    } else if (key == "ListIndex") {
        SetListIndex(int(value.AsInteger()));
    } else if (key == "TextFont") {
        if (value.AsText() == "System")
            NativeWidget()->setFont(QApplication::font());
    } else {
        Control::ApplyProperty(key, value);
    }
}

}
