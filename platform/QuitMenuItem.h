#pragma once

#include "platform/MenuItem.h"

namespace platform {

// The entry whose choice ends the application by the framework's own action.
class QuitMenuItem : public MenuItem {
public:
    bool IsQuitItem() const override { return true; }
};

}
