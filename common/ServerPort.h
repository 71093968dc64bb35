#pragma once

#include <cstdint>

namespace common {

// The TCP port the key server listens on, also written into the QR code.
inline constexpr std::uint16_t kServerPort = 10999;

}
