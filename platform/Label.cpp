/*
 * Puts a QLabel behind the Control interface and turns property keys into calls on it. SetProperty
 * stores a value before it calls ApplyProperty, so any font key can rebuild the whole font from
 * the stored values, whichever of them arrived last. Keys not handled here go on to Control.
 */
#include "platform/Label.h"

#include "platform/Window.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace platform {

// The cast is unchecked; it relies on the constructor having handed Control a QLabel.
static QLabel* labelWidget(QWidget* widget) { return static_cast<QLabel*>(widget); }

Label::Label(Window& window)
    : Control(new QLabel(window.ContentWidget()))
{
    labelWidget(NativeWidget())->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string Label::Text() const { return labelWidget(NativeWidget())->text().toStdString(); }

void Label::SetText(const std::string& text)
{
    labelWidget(NativeWidget())->setText(QString::fromStdString(text));
}

void Label::ApplyProperty(const std::string& key, const PropertyValue& value)
{
    QLabel* label = labelWidget(NativeWidget());
    if (key == "Text") {
        SetText(value.AsText());
    } else if (key == "Multiline") {
        label->setWordWrap(value.AsBool());
    } else if (key == "TextColor") {
        Color color = value.AsColor();
        QPalette palette = label->palette();
        // Only the text role changes in the copied palette, so other colours already set on the
        // label stay.
        palette.setColor(QPalette::WindowText, QColor(color.red, color.green, color.blue));
        label->setPalette(palette);
    } else if (key == "Transparent") {
        label->setAutoFillBackground(!value.AsBool());
    } else if (key == "Selectable") {
        label->setTextInteractionFlags(value.AsBool() ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    } else if (key == "TextAlign") {
        // 0 is the default (left), 1 left, 2 centre, 3 right.
        static const Qt::Alignment alignments[] = { Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        std::int64_t index = value.AsInteger();
        // setAlignment replaces both axes, so the top alignment has to be joined in again. An
        // index of 2 gives centre and top; 7 or -1 falls back to left and top.
        label->setAlignment((index >= 0 && index <= 3 ? alignments[index] : Qt::AlignLeft) | Qt::AlignTop);
    } else if (key == "TextFont" || key == "TextSize" || key == "Bold" || key == "Italic" || key == "Underline") {
        // "System" at size 0 is the platform's default font.
        QFont font = QApplication::font();
        std::string family = Property("TextFont").value_or("System").AsText();
        if (family != "System")
            font.setFamily(QString::fromStdString(family));
        // AsNumber takes integers as well, so a size given as 12 works like 12.0.
        double size = Property("TextSize").value_or(0.0).AsNumber();
        if (size > 0)
            font.setPointSizeF(size);
        font.setBold(Property("Bold").value_or(false).AsBool());
        font.setItalic(Property("Italic").value_or(false).AsBool());
        font.setUnderline(Property("Underline").value_or(false).AsBool());
        label->setFont(font);
    } else {
        Control::ApplyProperty(key, value);
    }
}

}
