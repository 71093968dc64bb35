#pragma once

#include <cstdint>

namespace testsupport {

// Whether some program on this machine listens on that TCP port, as the
// kernel's socket tables tell; nothing is sent to the port.
bool isPortListenedOn(std::uint16_t port);

}
