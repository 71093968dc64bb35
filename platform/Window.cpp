/*
 * Keeps windows alive from opening to the end of the run and turns their named properties into
 * settings of a Qt frame. Constructor registers the window, builds its controls and shows it after
 * the Open event. Closing moves it from the open list to the closed one, where it stays until
 * ReleaseAllWindows. RuntimeFinalize calls that before it destroys the QApplication, which widgets
 * must not outlive.
 */
#include "platform/Window.h"

#include "platform/Control.h"
#include "platform/Runtime.h"
#include "platform/WindowFrame.h"

#include <QLayout>
#include <QPalette>

#include <algorithm>

namespace platform {

namespace {
// Open windows, and closed ones kept until the end of the run so that no
// window is destroyed inside one of its own event handlers.
std::vector<std::shared_ptr<Window>> s_openWindows;
std::vector<std::shared_ptr<Window>> s_closedWindows;
}

Window::Window(std::string registeredName)
    : m_registeredName(std::move(registeredName))
    , m_frame(std::make_unique<WindowFrame>(*this))
{
}

Window::~Window()
{
    // Controls go before the frame, so that the content widget still exists while they are
    // destroyed.
    m_controls.clear();
    m_frame.reset();
}

void Window::Constructor()
{
    // The window must already be held by a shared_ptr, otherwise shared_from_this throws; this is
    // also why the work is not done in the C++ constructor.
    s_openWindows.push_back(shared_from_this());
    m_open = true;
    Layout();
    CreateControls();
    UpdateTabOrder();
    Event_Open();
    // The Open handler may have closed the window, which must then not appear.
    if (m_open && m_visible)
        m_frame->show();
}

Window* Window::GetImplicitWindow(const std::string& name)
{
    for (const auto& window : s_openWindows) {
        if (window->m_registeredName == name)
            return window.get();
    }
    return nullptr;
}

void Window::CloseAllWindows()
{
    // Close removes the window from s_openWindows, so the loop walks a copy.
    auto open = s_openWindows;
    for (const auto& window : open)
        window->Close();
}

void Window::ReleaseAllWindows()
{
    s_openWindows.clear();
    s_closedWindows.clear();
}

void Window::SetMenuBar(std::shared_ptr<platform::MenuBar> bar)
{
    m_menuBar = std::move(bar);
    if (m_menuBar)
        m_frame->ShowMenuBar(*m_menuBar);
}

int Window::Width() const { return int(Property("Width").value_or(0).AsInteger()); }
int Window::Height() const { return int(Property("Height").value_or(0).AsInteger()); }
std::string Window::Title() const { return m_frame->windowTitle().toStdString(); }

void Window::AddControl(const std::string& name, std::unique_ptr<Control> control)
{
    control->SetName(name);
    m_controls.push_back(std::move(control));
}

Control* Window::ControlByName(const std::string& name) const
{
    for (const auto& control : m_controls) {
        if (control->Name() == name)
            return control.get();
    }
    return nullptr;
}

void Window::Close()
{
    m_frame->close();
    // Called whatever close() answered; the m_open check makes a second call do nothing.
    HandleClosed();
}

QWidget* Window::NativeWidget() const { return m_frame.get(); }
QWidget* Window::ContentWidget() const { return m_frame->Content(); }

void Window::HandleClosed()
{
    if (!m_open)
        return;
    // Cleared before the event is raised, so a Close from inside the handler returns at once. Once
    // the application is quitting, RaiseEvent skips Event_Close, but the window still changes
    // lists.
    m_open = false;
    auto self = shared_from_this();
    std::erase(s_openWindows, self);
    s_closedWindows.push_back(self);
    RaiseEvent([this] { Event_Close(); });
}

void Window::ApplyProperty(const std::string& key, const PropertyValue& value)
{
    if (key == "Width" || key == "Height") {
        QWidget* content = m_frame->Content();
        // Only the named dimension changes: Width 500 on a content of 400 by 300 gives 500 by 300.
        int width = key == "Width" ? int(value.AsInteger()) : content->width();
        int height = key == "Height" ? int(value.AsInteger()) : content->height();
        content->setFixedSize(width, height);
    } else if (key == "Title") {
        m_frame->setWindowTitle(QString::fromStdString(value.AsText()));
    } else if (key == "Resizeable") {
        m_resizeable = value.AsBool();
        m_frame->layout()->setSizeConstraint(m_resizeable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    } else if (key == "CloseButton") {
        m_closeButton = value.AsBool();
        UpdateFlags();
    } else if (key == "MinimizeButton") {
        m_minimizeButton = value.AsBool();
        UpdateFlags();
    } else if (key == "MaximizeButton") {
        m_maximizeButton = value.AsBool();
        UpdateFlags();
    } else if (key == "Visible") {
        m_visible = value.AsBool();
    } else if (key == "MenuBarVisible") {
        m_frame->SetMenuBarVisible(value.AsBool());
    } else if (key == "HasBackColor" || key == "BackColor") {
        // Both keys read the stored properties instead of `value`, so colour and switch can come
        // in either order; this relies on a property being stored before it is applied.
        bool on = Property("HasBackColor").value_or(false).AsBool();
        m_frame->Content()->setAutoFillBackground(on);
        if (on) {
            Color color = Property("BackColor").value_or(Color {}).AsColor();
            QPalette palette = m_frame->Content()->palette();
            palette.setColor(QPalette::Window, QColor(color.red, color.green, color.blue));
            m_frame->Content()->setPalette(palette);
        }
    }
}

void Window::UpdateFlags()
{
    // CustomizeWindowHint turns off Qt's default title bar buttons, leaving just those added
    // below.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_closeButton)
        flags |= Qt::WindowCloseButtonHint;
    if (m_minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_maximizeButton && m_resizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    m_frame->setWindowFlags(flags);
}

void Window::UpdateTabOrder()
{
    std::vector<Control*> order;
    for (const auto& control : m_controls)
        order.push_back(control.get());
    // Controls with equal TabIndex keep the order in which they were added: indexes 2, 0, 0 give
    // second, third, first.
    std::stable_sort(order.begin(), order.end(),
        [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    // Qt takes the tab order as pairs, so each control is chained to the one before it; with fewer
    // than two there is nothing to chain.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->NativeWidget(), order[i]->NativeWidget());
}

}
