#pragma once

#include <functional>
#include <string>

namespace platform {

// Shows a modal message box with `text`; returns once the user has closed it.
void MsgBox(const std::string& text);

// For tests only: boxes go to `handler` instead of the screen (empty restores).
void SetMsgBoxHandlerForTesting(std::function<void(const std::string&)> handler);

}
