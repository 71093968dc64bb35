#pragma once

#include "platform/MenuItem.h"

namespace platform {

// A menu bar: its entries are the menus.
class MenuBar : public MenuItem { };

}
