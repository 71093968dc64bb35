/*
 * Builds the main window, finds the key folder, starts the key server and draws the QR code of the
 * selected key. Event_Open sets up the folder and the server first and then fills the menu through
 * initmenu(). Selecting a row there, or later by the user, runs the change handler, which calls
 * generate(). That method needs both the folder and the server, and leaves the canvas as it was
 * whenever it cannot produce a picture.
 */
#include "window/Window1.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "common/KeyFileRules.h"
#include "common/KeyFolder.h"
#include "common/QrPayload.h"
#include "common/ServerPort.h"
#include "platform/BarcodeGenerator.h"
#include "platform/Date.h"
#include "platform/Application.h"
#include "platform/SpecialFolder.h"
#include "server/HTTPServer.h"
#include "window/Window1Layout.h"

#include <cmath>

namespace {

// Used both when the window is constructed and when Instance() looks for it; with two different
// names Instance() would not find the open window.
constexpr const char* kRegisteredName = "Window1.Window1";
constexpr std::int64_t kReadyConnections = 10;
constexpr int kQrCodeSymbology = 58;
constexpr float kQrCodeScale = 1.5f;
constexpr int kQrCodeQuietZone = 4;
constexpr int kQrCodeErrorCorrectionM = 2;

// The control must have been added before this is called. One of another class makes the reference
// cast throw std::bad_cast instead of returning a wrong type.
template<typename ControlType>
ControlType& controlNamed(const Window1& window, const char* name)
{
    return dynamic_cast<ControlType&>(*window.ControlByName(name));
}

// Makes a control of its class in the window, adds it under its name and
// applies its list to the control found again by that name.
template<typename ControlType>
ControlType& createControl(Window1& window, const char* name, const platform::PropertyList& properties)
{
    window.AddControl(name, std::make_unique<ControlType>(window));
    auto& control = controlNamed<ControlType>(window, name);
    control.SetProperties(properties);
    return control;
}

}

Window1::Window1()
    : platform::Window(kRegisteredName)
{
}

Window1::~Window1()
{
    fkeyfolderpath.reset();
    mServer.reset();
}

Window1& Window1::Instance()
{
    if (auto* open = platform::Window::GetImplicitWindow(kRegisteredName))
        return dynamic_cast<Window1&>(*open);
    // Constructor() is called on the finished object, so virtual calls made in it reach the
    // overrides of Window1; from the base class constructor they would not.
    auto window = std::make_shared<Window1>();
    window->Constructor();
    return *window;
}

// These accessors look the control up by name at each call, so the strings must match those in
// CreateControls0 and no accessor works before that has run.
platform::Canvas& Window1::Canvas1() const { return controlNamed<platform::Canvas>(*this, "Canvas1"); }
platform::PopupMenu& Window1::PopupMenu1() const { return controlNamed<platform::PopupMenu>(*this, "PopupMenu1"); }
platform::Label& Window1::Label1() const { return controlNamed<platform::Label>(*this, "Label1"); }
platform::Label& Window1::Label2() const { return controlNamed<platform::Label>(*this, "Label2"); }
platform::Label& Window1::version() const { return controlNamed<platform::Label>(*this, "version"); }

void Window1::Layout()
{
    SetMenuBar(MainMenuBar::Instance());
    SetProperties(Window1Layout::WindowProperties());
}

void Window1::CreateControls() { CreateControls0(); }

void Window1::CreateControls0()
{
    createControl<platform::Canvas>(*this, "Canvas1", Window1Layout::Canvas1Properties());
    auto& popup = createControl<platform::PopupMenu>(*this, "PopupMenu1", Window1Layout::PopupMenu1Properties());
    // The handler is added after the properties are applied, so the ListIndex in the design list
    // does not call generate() while the window is still being built.
    popup.AddChangeHandler([this](platform::PopupMenu& menu) { PopupMenu1_Change(menu); });
    createControl<platform::Label>(*this, "Label1", Window1Layout::Label1Properties());
    createControl<platform::Label>(*this, "Label2", Window1Layout::Label2Properties());
    createControl<platform::Label>(*this, "version", Window1Layout::VersionProperties());
}

void Window1::PopupMenu1_Change(platform::PopupMenu&) { generate(); }

void Window1::Event_Open()
{
    version().SetText(App::Instance().ShortVersion());

    std::shared_ptr<platform::FolderItem> item = platform::SpecialFolder::Documents();
    // Each level is checked before the next is asked for, and fkeyfolderpath is set only at the
    // end of the walk, so it stays null when a level is missing. Exists() does not tell a folder
    // from a file.
    if (item && item->Exists()) {
        item = item->Child(common::kKeyFolderName);
        if (item && item->Exists()) {
            item = item->Child(common::kKeySubfolderName);
            if (item && item->Exists())
                fkeyfolderpath = item;
        }
    }

    mServer = std::make_shared<HTTPServer>();
    // The port and the socket count are set before Listen() so that they are in place when the
    // server starts.
    mServer->Port = common::kServerPort;
    mServer->MinimumSocketsAvailable = kReadyConnections;
    mServer->Listen();

    // Must come last: selecting the first row leads to generate(), which returns at once without
    // the server, and the window would then open with no code.
    initmenu();
}

void Window1::Event_Close() { platform::Application::Quit(0); }

void Window1::initmenu()
{
    // The code is taken once, so a listing that runs across New Year judges all names by the same
    // year. In KeyListTest the year 2024 accepts names ending in ".124.key" and ".125.key".
    const std::int64_t year = common::yearCode(platform::Date().Year());
    if (!fkeyfolderpath || !fkeyfolderpath->Exists())
        return;
    // The count is read afresh at every step: entries may come and go meanwhile.
    for (std::int64_t index = 1; index <= fkeyfolderpath->Count(); ++index) {
        // Items are numbered from 1, hence the loop includes Count(). A null item is skipped and
        // does not end the listing.
        std::shared_ptr<platform::FolderItem> entry = fkeyfolderpath->Item(index);
        if (!entry)
            continue;
        std::string name = entry->DisplayName();
        if (common::isKeyName(name, year)) {
            PopupMenu1().AddRow(name);
            // Row 0 is selected again after each added row, so the first matching name stays the
            // chosen one however many follow.
            PopupMenu1().SetListIndex(0);
        }
    }
}

void Window1::generate()
{
    if (!fkeyfolderpath || !mServer)
        return;
    std::shared_ptr<platform::FolderItem> keyFile = fkeyfolderpath->Child(PopupMenu1().Text());
    // The file may have gone since the menu was filled, and an empty menu gives an empty name; the
    // canvas is not touched before this check has passed.
    if (!keyFile || !keyFile->Exists())
        return;

    std::string address = mServer->LocalAddress();
    std::string payload = common::qrPayload(address, keyFile->DisplayName());

    platform::BarcodeGenerator generator;
    generator.Constructor();
    generator.Symbology = kQrCodeSymbology;
    generator.Scale = kQrCodeScale;
    generator.BorderWidth = kQrCodeQuietZone;
    generator.Option1 = kQrCodeErrorCorrectionM;
    generator.Encode(payload, 0, 0, 0);
    // A payload the generator cannot encode leaves the code shown before.
    if (!generator.Picture())
        return;

    const int windowWidth = Instance().Width();
    const int pictureWidth = generator.Picture()->Width();
    // Centres the picture across the window. A width of 203 gives (806 - 203) / 2.0 = 301.5,
    // rounded to 302; a picture wider than the window gets a negative Left, so 826 gives -10.
    Canvas1().SetLeft(int(std::round(double(windowWidth - pictureWidth) / 2.0)));
    Canvas1().SetBackdrop(generator.Picture());
}
