#pragma once

#include <string>
#include <vector>

namespace fuzzing {

// What is wrong with the bytes a client received on one connection, or an
// empty text when nothing is: no reply at all is fine; a reply starts with
// the status line, its Content-Length is the byte count of its body, and the
// body is one of `knownBodies`. The text never quotes the reply, which may
// carry a key.
std::string replyFault(const std::string& received, const std::vector<std::string>& knownBodies);

}
