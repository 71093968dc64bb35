#pragma once

#include "platform/FolderItem.h"

#include <memory>
#include <string>

// The body that answers a request for `target`: the key record when the
// target names the selected key and its file in the key folder holds a key
// of a sound length, else the error record of the first check that fails.
std::string keyAnswer(const std::string& target, const std::string& selectedKey,
    const std::shared_ptr<platform::FolderItem>& keyFolder);

// The five writes of a reply carrying `body`, joined.
std::string replyFor(const std::string& body);
