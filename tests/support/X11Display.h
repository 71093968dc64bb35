#pragma once

#include <QImage>
#include <QSize>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Xlib's own type; its header stays out of here, as its macros clash with
// Qt's and the test framework's names.
struct _XDisplay;

namespace testsupport {

// A client connection to an X display, to look at and act on another
// program's windows as a user would.
class X11Display {
public:
    using WindowId = unsigned long;

    struct SizeHints {
        QSize minimum;
        QSize maximum;
    };

    explicit X11Display(const std::string& displayName);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // A mapped window anywhere in the tree whose title is `title`.
    std::optional<WindowId> findViewableWindow(const std::string& title);
    // The title (WM_NAME, else _NET_WM_NAME) of every mapped window that has
    // one, in tree order.
    std::vector<std::string> viewableWindowTitles();

    QSize size(WindowId window);
    // The smallest and largest sizes of WM_NORMAL_HINTS, when both are set.
    std::optional<SizeHints> normalSizeHints(WindowId window);
    // What the window shows now; a null image when it cannot be read.
    QImage grab(WindowId window);

    // What a window manager sends when the user clicks the close button.
    void sendDeleteWindow(WindowId window);
    // Gives `window` the input focus, as a click would under a window manager,
    // then types a shortcut on the real keyboard of the display: presses the
    // keys (keysym names such as "Control_L") in order and releases them in
    // reverse. False when the display cannot fake input or lacks a key.
    bool pressKeys(WindowId window, const std::vector<std::string>& keys);

private:
    using NamedWindow = std::pair<WindowId, std::string>;
    void collectViewableNamedWindows(WindowId parent, std::vector<NamedWindow>& into);
    std::vector<NamedWindow> viewableNamedWindows();
    bool isViewable(WindowId window);

    _XDisplay* m_display { nullptr };
};

}
