#pragma once

#include <string>

namespace common {

// The text of the QR code: the server's URL on this address and the chosen
// key's name, "<URL>http://address:port/</URL><N>name</N>" then "\r\n\r\n".
std::string qrPayload(const std::string& address, const std::string& keyName);

}
