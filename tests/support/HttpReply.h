#pragma once

#include <string>

namespace testsupport {

// A reply as the phone reads it: the status line, the headers up to the blank
// line, then exactly Content-Length bytes of body.
struct HttpReply {
    // A status line, a blank line after the headers, a Content-Length
    // header, and exactly that many bytes after the blank line.
    bool whole { false };
    std::string statusLine;
    std::string body;

    static HttpReply Parse(const std::string& bytes);
};

}
