#pragma once

#include <string>

namespace testsupport {

// The address this machine's server shows in its QR code, picked here from
// the interfaces as the server picks it.
std::string expectedServerAddress();

// The exact bytes the QR code of `keyName` must hold, written out here rather
// than taken from the program so that a change of the format shows.
std::string expectedQrPayload(const std::string& keyName);

}
