#pragma once

#include <QWidget>

class QMenuBar;

namespace platform {

class MenuBar;
class Window;

// The Qt widget behind a Window: the menu bar above a content area of the
// window's size.
class WindowFrame : public QWidget {
public:
    explicit WindowFrame(Window& owner);

    QWidget* Content() const { return m_content; }
    QMenuBar* NativeMenuBar() const { return m_menuBar; }
    void ShowMenuBar(const MenuBar& bar);
    void SetMenuBarVisible(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window& m_owner;
    QWidget* m_content { nullptr };
    QMenuBar* m_menuBar { nullptr };
};

}
