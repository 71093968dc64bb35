#pragma once

#include <functional>

namespace testsupport {

// Runs the Qt event loop until `condition` holds or `timeoutMs` has passed;
// gives whether it holds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// Runs the Qt event loop for `ms` milliseconds.
void pumpEvents(int ms);

}
