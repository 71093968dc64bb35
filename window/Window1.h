#pragma once

#include "platform/Canvas.h"
#include "platform/FolderItem.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"

#include <memory>

class HTTPServer;

// The program's one window: the key list, the QR code of the chosen key and
// the version line. It owns the key server.
class Window1 : public platform::Window {
public:
    Window1();
    ~Window1() override;

    // The open main window; made and opened first when none is open.
    static Window1& Instance();

    // The key folder, or null when it was not found.
    std::shared_ptr<platform::FolderItem> fkeyfolderpath;

    platform::Canvas& Canvas1() const;
    platform::PopupMenu& PopupMenu1() const;
    platform::Label& Label1() const;
    platform::Label& Label2() const;
    platform::Label& version() const;

    void PopupMenu1_Change(platform::PopupMenu& menu);
    void generate();
    void initmenu();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void CreateControls0();

    std::shared_ptr<HTTPServer> mServer;
};
