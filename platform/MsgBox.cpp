/*
 * Shows a text in a modal Qt box, or passes it to a replacement handler when one is set.
 */
#include "platform/MsgBox.h"

#include <QMessageBox>
#include <QString>

namespace platform {

static std::function<void(const std::string&)>& msgBoxHandler()
{
    // Built on first use, so it is ready even for calls made during static initialization.
    static std::function<void(const std::string&)> handler;
    return handler;
}

void MsgBox(const std::string& text)
{
    if (msgBoxHandler()) {
        msgBoxHandler()(text);
        return;
    }
    QMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void SetMsgBoxHandlerForTesting(std::function<void(const std::string&)> handler)
{
    msgBoxHandler() = std::move(handler);
}

}
