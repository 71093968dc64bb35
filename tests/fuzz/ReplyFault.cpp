/*
 * Checks a reply in stages and names the first one that fails: status line, end of header, length
 * field, body size, body. The later stages use positions that the earlier ones have found.
 */
#include "fuzz/ReplyFault.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace fuzzing {

namespace {

constexpr char kStatusLine[] = "HTTP/1.1 200 OK\r\n";
constexpr char kLengthField[] = "\r\nContent-Length: ";
constexpr char kHeaderEnd[] = "\r\n\r\n";

}

std::string replyFault(const std::string& received, const std::vector<std::string>& knownBodies)
{
    if (received.empty())
        return {};
    if (received.rfind(kStatusLine, 0) != 0)
        return "the reply does not start with the status line";
    const std::size_t headerEnd = received.find(kHeaderEnd);
    if (headerEnd == std::string::npos)
        return "the reply has no end of header";
    // The status line's own CR LF opens the search, so the first field is found too.
    const std::size_t field = received.find(kLengthField, std::string_view(kStatusLine).size() - 2);
    // A body that itself begins with Content-Length would match at headerEnd + 2, which is no
    // header field.
    if (field == std::string::npos || field >= headerEnd)
        return "the reply has no Content-Length";
    const char* digits = received.data() + field + sizeof kLengthField - 1;
    // Starts past the field's own CR LF. It finds one at headerEnd at the latest.
    const char* lineEnd = received.data() + received.find("\r\n", field + 2);
    std::size_t length = 0;
    // Accepts no sign or space and reports overflow; "12a" stops before lineEnd and is refused
    // too.
    auto [end, error] = std::from_chars(digits, lineEnd, length);
    if (error != std::errc() || end != lineEnd)
        return "the reply's Content-Length is no number";
    const std::string body = received.substr(headerEnd + sizeof kHeaderEnd - 1);
    if (length != body.size())
        return "the reply's Content-Length is " + std::to_string(length) + " but its body has "
            + std::to_string(body.size()) + " bytes";
    if (std::find(knownBodies.begin(), knownBodies.end(), body) == knownBodies.end())
        return "the reply's body is none of the known records";
    return {};
}

}
