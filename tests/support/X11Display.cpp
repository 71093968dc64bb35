/*
 * Inspects and operates the windows of an X server over a connection of its own, apart from the
 * one Qt may use. The finders walk the window tree from the root and give ids, which the other
 * methods take to measure, picture, close or type into a window. When the display cannot be
 * opened, m_display stays null: the finders then find nothing and pressKeys gives false, while the
 * other methods need an open display. A window may vanish between two calls, so results can be
 * empty even for an id just found.
 */
#include "support/X11Display.h"

// After Qt's headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bit>
#include <memory>

namespace testsupport {

namespace {

// Windows may go away while they are looked at; Xlib's default handler
// would end the test process for that.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// XDestroyImage releases the pixel data together with the structure, which a plain XFree would
// not.
struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// The 8-bit value of one colour channel of a pixel, whatever its mask.
int Channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no lowest set bit to shift to and would make the division below one by
    // zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    // Scales the channel to 0..255 by its own maximum: for the mask 0x07E0 the shift is 5 and the
    // maximum 63, so 63 becomes 255 and 32 becomes 129.
    return int(((pixel & mask) >> shift) * 255 / maximum);
}

std::string TextProperty(Display* display, Window window, Atom property)
{
    XTextProperty text {};
    if (!XGetTextProperty(display, window, &text, property) || !text.value)
        return "";
    std::string value(reinterpret_cast<const char*>(text.value), text.nitems);
    // Xlib allocated the text, so it is released here once the copy is made.
    XFree(text.value);
    return value;
}

// Qt leaves WM_NAME empty on a window without a title of its own, such as a
// message box, and gives the application's name in _NET_WM_NAME only.
std::string WindowName(Display* display, Window window)
{
    std::string name = TextProperty(display, window, XA_WM_NAME);
    if (name.empty())
        name = TextProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False));
    return name;
}

}

X11Display::X11Display(const std::string& displayName)
{
    // The handler applies to the whole process, not to one connection, and is in place before the
    // first request is sent.
    XSetErrorHandler(&IgnoreError);
    m_display = XOpenDisplay(displayName.c_str());
}

X11Display::~X11Display()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::optional<X11Display::WindowId> X11Display::findViewableWindow(const std::string& title)
{
    // When several windows share the title, the first in tree order wins; a parent comes before
    // the windows inside it.
    for (const auto& [window, name] : viewableNamedWindows()) {
        if (name == title)
            return window;
    }
    return std::nullopt;
}

std::vector<std::string> X11Display::viewableWindowTitles()
{
    std::vector<std::string> titles;
    for (const auto& entry : viewableNamedWindows())
        titles.push_back(entry.second);
    return titles;
}

std::vector<X11Display::NamedWindow> X11Display::viewableNamedWindows()
{
    std::vector<NamedWindow> found;
    if (m_display)
        collectViewableNamedWindows(DefaultRootWindow(m_display), found);
    return found;
}

void X11Display::collectViewableNamedWindows(WindowId parent, std::vector<NamedWindow>& into)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails when the window has gone since its parent was listed; that branch is then left out and
    // the walk goes on.
    if (!XQueryTree(m_display, parent, &root, &parentOfParent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        std::string name = WindowName(m_display, children[i]);
        if (!name.empty() && isViewable(children[i]))
            into.emplace_back(children[i], std::move(name));
        // Goes on below windows without a name or not viewable too, because a window manager may
        // put a program's window inside a nameless frame of its own.
        collectViewableNamedWindows(children[i], into);
    }
    if (children)
        XFree(children);
}

bool X11Display::isViewable(WindowId window)
{
    XWindowAttributes attributes {};
    // IsViewable requires the ancestors to be mapped as well; a mapped window inside a hidden one
    // does not count.
    return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
}

QSize X11Display::size(WindowId window)
{
    XWindowAttributes attributes {};
    // The default size returned for a vanished window is empty, which grab relies on.
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {};
    return { attributes.width, attributes.height };
}

std::optional<X11Display::SizeHints> X11Display::normalSizeHints(WindowId window)
{
    XSizeHints hints {};
    long supplied = 0;
    if (!XGetWMNormalHints(m_display, window, &hints, &supplied))
        return std::nullopt;
    // The flags tell which fields the window's owner filled in, so a size is read only when both
    // limits were given.
    if ((hints.flags & PMinSize) == 0 || (hints.flags & PMaxSize) == 0)
        return std::nullopt;
    return SizeHints { { hints.min_width, hints.min_height }, { hints.max_width, hints.max_height } };
}

QImage X11Display::grab(WindowId window)
{
    const QSize windowSize = size(window);
    if (windowSize.isEmpty())
        return {};
    // Gives null when the window is no longer viewable or lies partly off the screen, as the error
    // itself is ignored by the handler.
    std::unique_ptr<XImage, ImageDeleter> image(XGetImage(m_display, window, 0, 0,
        unsigned(windowSize.width()), unsigned(windowSize.height()), AllPlanes, ZPixmap));
    if (!image)
        return {};
    QImage picture(windowSize, QImage::Format_RGB32);
    for (int y = 0; y < windowSize.height(); ++y) {
        for (int x = 0; x < windowSize.width(); ++x) {
            // XGetPixel evens out byte order and depth, and the image's masks then tell where each
            // colour lies.
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            picture.setPixel(x, y, qRgb(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                Channel(pixel, image->blue_mask)));
        }
    }
    return picture;
}

void X11Display::sendDeleteWindow(WindowId window)
{
    // Sends the message a window manager sends when the user closes a window. The program receives
    // a request and may refuse it; nothing is destroyed from here.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is read as the array of longs filled in below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request in Xlib's buffer, so without the flush it might stay
    // there.
    XFlush(m_display);
}

bool X11Display::pressKeys(WindowId window, const std::vector<std::string>& keys)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!m_display || !XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor))
        return false;
    std::vector<KeyCode> codes;
    // All names are turned into key codes before the first press, so an unknown name gives false
    // without leaving a key held down.
    for (const std::string& key : keys) {
        const KeySym symbol = XStringToKeysym(key.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    // The simulated keys go to whichever window has the focus, so it is set first.
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    // Releases in reverse order, so that modifiers enclose the key: Control_L and q go down, then
    // q and Control_L come up.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
    // Waits until the server has handled the requests, not until the program has reacted to the
    // keys.
    XSync(m_display, False);
    return true;
}

}
