/*
 * Splits the raw bytes of a reply into status line and body and judges whether it is complete.
 * Each early return leaves `whole` false, and without a blank line the other fields stay empty
 * too.
 */
#include "support/HttpReply.h"

#include <cstdlib>

namespace testsupport {

HttpReply HttpReply::Parse(const std::string& bytes)
{
    HttpReply reply;
    std::size_t headersEnd = bytes.find("\r\n\r\n");
    if (headersEnd == std::string::npos)
        return reply;
    reply.statusLine = bytes.substr(0, bytes.find("\r\n"));
    reply.body = bytes.substr(headersEnd + 4);
    // Keeps the line end of the last header, so that the search for the end of the value finds one
    // there as well.
    const std::string headers = bytes.substr(0, headersEnd + 2);
    const std::string name = "\r\nContent-Length: ";
    std::size_t field = headers.find(name);
    if (field == std::string::npos)
        return reply;
    std::size_t valueStart = field + name.size();
    std::size_t valueEnd = headers.find("\r\n", valueStart);
    const std::string value = headers.substr(valueStart, valueEnd - valueStart);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        return reply;
    // With "Content-Length: 5", a body of "hello" is whole; 4 or 6 bytes are not.
    reply.whole = reply.statusLine.rfind("HTTP/1.1 ", 0) == 0
        && std::strtoull(value.c_str(), nullptr, 10) == reply.body.size();
    return reply;
}

}
