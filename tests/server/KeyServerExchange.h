#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The port is written out here rather than taken from the program, so that a
// change of it shows as a failure.
inline constexpr std::uint16_t kKeyServerPort = 10999;

// What one request to the key server on 127.0.0.1 brought back.
struct Exchange {
    std::string reply;
    // The server closed the connection after the reply.
    bool closed { false };
};

// Sends `request` on a new connection and reads until the server closes it.
Exchange fetch(const std::string& request);

// A GET of "/" + keyName as a phone sends it.
std::string getRequest(const std::string& keyName);

// The exact bytes of the reply that carries `body`.
std::string replyWith(const std::string& body);

// The key record of a key, written out here so that a change of the record's
// form shows as a failure.
std::string keyRecordOf(const std::string& keyName, const std::string& keyText);

// `bytes` with the text inside every "<D>...</D>" replaced by its length, for
// failure messages: key text is never printed.
std::string withoutKeyText(const std::string& bytes);

}
