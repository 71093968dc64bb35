/*
 * Holds the design values of the window and its controls as named property lists, which Window1
 * applies when it builds them. common() supplies the entries shared by the controls, label() adds
 * those of a text label, and each public function completes one list. A list is built at the first
 * call and shared from then on, so callers get a reference that stays valid until the program
 * ends. Some values are only starting points: Window1 later moves the canvas and replaces the
 * version text.
 */
#include "window/Window1Layout.h"

#include <cstdint>

using platform::Color;
using platform::PropertyList;

namespace Window1Layout {

namespace {

constexpr std::int64_t kNoIndex = INT32_MIN;

// Filled by position in the order left, top, right, bottom, so { true, false, false, true } locks
// the left and bottom edges. Reordering the fields would silently change the constants below.
struct Locks {
    bool left, top, right, bottom;
};
constexpr Locks kLockAll { true, true, true, true };
constexpr Locks kLockTopLeft { true, true, false, false };
constexpr Locks kLockBottomLeft { true, false, false, true };

// What every control of the window shares: placed on the window itself,
// single, enabled, visible, in the tab order, without a help tag.
PropertyList common(const char* name, int left, int top, int width, int height,
    Locks locks, int tabIndex, bool autoDeactivate)
{
    return {
        { "Name", name }, { "Index", kNoIndex }, { "InitialParent", "" },
        { "Left", left }, { "Top", top }, { "Width", width }, { "Height", height },
        { "LockLeft", locks.left }, { "LockTop", locks.top }, { "LockRight", locks.right }, { "LockBottom", locks.bottom },
        { "TabIndex", tabIndex }, { "TabPanelIndex", 0 }, { "TabStop", true },
        { "Enabled", true }, { "Visible", true }, { "HelpTag", "" }, { "AutoDeactivate", autoDeactivate },
    };
}

PropertyList label(const char* name, int left, int top, int width, int height, Locks locks, int tabIndex,
    const char* text, Color color, bool multiline)
{
    // The last argument is autoDeactivate: on for all labels, while Canvas1 passes false.
    PropertyList list = common(name, left, top, width, height, locks, tabIndex, true);
    list.insert(list.end(), {
        { "Text", text }, { "TextAlign", 0 }, { "TextColor", color }, { "Multiline", multiline },
        { "Selectable", false }, { "Transparent", true },
        { "TextFont", "System" }, { "TextSize", 0.0 }, { "TextUnit", 0 },
        { "Bold", false }, { "Italic", false }, { "Underline", false },
        { "DataSource", "" }, { "DataField", "" },
    });
    return list;
}

}

const PropertyList& WindowProperties()
{
    // A local static is initialised once, at the first call and safely across threads, so the list
    // does not depend on the order in which other files set up their globals.
    static const PropertyList list {
        { "Width", 806 }, { "Height", 340 },
        { "MinWidth", 64 }, { "MinHeight", 64 }, { "MaxWidth", 32000 }, { "MaxHeight", 32000 },
        { "Frame", 0 }, { "Title", "Vumo_QRCode" },
        { "CloseButton", true }, { "Resizeable", false }, { "MaximizeButton", false },
        { "MinimizeButton", true }, { "FullScreenButton", false },
        { "Composite", false }, { "MacProcID", 0 }, { "Placement", 0 }, { "Visible", true },
        { "LiveResize", true }, { "FullScreen", false },
        { "HasBackColor", false }, { "BackColor", Color::FromRGB(0xFFFFFF) },
        { "MenuBarVisible", true },
    };
    return list;
}

const PropertyList& Canvas1Properties()
{
    // The lambda runs on the spot and once, which lets the shared entries be extended while the
    // finished list is const.
    static const PropertyList list = [] {
        // 241 + 545 = 786 leaves 20 to the right edge of the 806 wide window. Left holds only
        // until the first code is drawn, when generate() centres the canvas by the picture's
        // width.
        PropertyList properties = common("Canvas1", 241, 109, 545, 195, kLockAll, 0, false);
        properties.insert(properties.end(), {
            { "Transparent", true }, { "UseFocusRing", true }, { "AcceptFocus", false }, { "AcceptTabs", false },
            { "DoubleBuffer", false }, { "EraseBackground", true },
        });
        return properties;
    }();
    return list;
}

const PropertyList& PopupMenu1Properties()
{
    static const PropertyList list = [] {
        // Tab index 2 follows 0 with no 1 between them; WindowLayoutTest checks the exact numbers,
        // so closing the gap means changing it there too.
        PropertyList properties = common("PopupMenu1", 402, 11, 294, 20, kLockTopLeft, 2, true);
        properties.insert(properties.end(), {
            { "TextFont", "System" }, { "TextSize", 0.0 }, { "TextUnit", 0 },
            { "Bold", false }, { "Italic", false }, { "Underline", false },
            { "DataSource", "" }, { "DataField", "" },
            { "InitialValue", "" }, { "ListIndex", 0 },
        });
        return properties;
    }();
    return list;
}

const PropertyList& Label1Properties()
{
    // The label ends at 20 + 382 = 402, exactly where PopupMenu1 begins on the same row, so a
    // wider label would run under the menu.
    static const PropertyList list = label("Label1", 20, 11, 382, 20, kLockTopLeft, 3,
        "Clef de signature à installer dans votre tablette ou téléphone :", Color::FromRGB(0x000000), false);
    return list;
}

const PropertyList& Label2Properties()
{
    // Multiline is on, as the text does not fit one line. The label ends at 43 + 54 = 97, which
    // leaves 12 above the canvas at 109.
    static const PropertyList list = label("Label2", 20, 43, 754, 54, kLockTopLeft, 4,
        "Ce QR Code doit être scanné depuis l'application Vumo de votre Smartphone ou tablette qui pourront "
        "ainsi télécharger votre clef de signature électronique, indispensable à l'authentification de vos "
        "équipements.",
        Color::FromRGB(0x393939), true);
    return list;
}

const PropertyList& VersionProperties()
{
    // Event_Open replaces this text with the short version, so it is not what the open window
    // shows. The label is locked to the bottom edge, 340 - (316 + 20) = 4 above it.
    static const PropertyList list = label("version", 20, 316, 262, 20, kLockBottomLeft, 5,
        "Clef de signature à convertir en QR Code : ", Color::FromRGB(0x474747), false);
    return list;
}

}
