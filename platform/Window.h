#pragma once

#include "platform/MenuBar.h"
#include "platform/PropertyList.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {

class Control;
class WindowFrame;

// A top-level window. Constructor() builds it: it registers the window under
// its name, then raises Layout, CreateControls and Open in that order, and
// shows it when Visible. Closing it raises Close.
class Window : public PropertyObject, public std::enable_shared_from_this<Window> {
public:
    explicit Window(std::string registeredName);
    ~Window() override;

    void Constructor();

    // The open window registered under `name`, or null when there is none.
    static Window* GetImplicitWindow(const std::string& name);
    static void CloseAllWindows();
    static void ReleaseAllWindows();

    void SetMenuBar(std::shared_ptr<platform::MenuBar> bar);
    const std::shared_ptr<platform::MenuBar>& MenuBar() const { return m_menuBar; }

    // The size of the window's content, below the menu bar.
    int Width() const;
    int Height() const;
    std::string Title() const;

    void AddControl(const std::string& name, std::unique_ptr<Control> control);
    // The window's control of that name, or null.
    Control* ControlByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }

    void Close();
    bool IsOpen() const { return m_open; }

    // The top-level widget, and the one that holds the controls.
    QWidget* NativeWidget() const;
    QWidget* ContentWidget() const;

protected:
    virtual void Layout() { }
    virtual void CreateControls() { }
    virtual void Event_Open() { }
    virtual void Event_Close() { }

    void ApplyProperty(const std::string& key, const PropertyValue& value) override;

private:
    friend class WindowFrame;
    void HandleClosed();
    void UpdateFlags();
    void UpdateTabOrder();

    std::string m_registeredName;
    std::unique_ptr<WindowFrame> m_frame;
    std::shared_ptr<platform::MenuBar> m_menuBar;
    std::vector<std::unique_ptr<Control>> m_controls;
    bool m_open { false };
    bool m_visible { true };
    bool m_resizeable { true };
    bool m_closeButton { true };
    bool m_minimizeButton { true };
    bool m_maximizeButton { true };
};

}
