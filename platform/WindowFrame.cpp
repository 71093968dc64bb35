/*
 * Builds the widget tree of a window and hands the closing of that widget back to its owner. The
 * constructor leaves the menu bar hidden and empty; filling it and showing it are separate calls.
 */
#include "platform/WindowFrame.h"

#include "platform/NativeMenus.h"
#include "platform/Window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace platform {

WindowFrame::WindowFrame(Window& owner)
    : QWidget(nullptr, Qt::Window)
    , m_owner(owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(true);
    m_menuBar->setVisible(false);
    layout->setMenuBar(m_menuBar);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    layout->addWidget(m_content);
}

void WindowFrame::ShowMenuBar(const MenuBar& bar)
{
    PopulateNativeMenuBar(*m_menuBar, bar);
}

void WindowFrame::SetMenuBarVisible(bool on)
{
    m_menuBar->setVisible(on);
}

void WindowFrame::closeEvent(QCloseEvent* event)
{
    // Accepted before the owner is told, so HandleClosed runs with the close already granted.
    event->accept();
    m_owner.HandleClosed();
}

}
