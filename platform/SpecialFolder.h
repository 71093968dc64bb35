#pragma once

#include "platform/FolderItem.h"

#include <memory>

namespace platform {

class SpecialFolder {
public:
    // The user's Documents folder (the platform's standard location), or null
    // when the platform names none.
    static std::shared_ptr<FolderItem> Documents();
};

}
