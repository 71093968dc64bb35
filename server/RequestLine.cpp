/*
 * Cuts the method and target out of a request's first line by stepping over separators.
 */
#include "server/RequestLine.h"

std::string nthField(const std::string& text, char separator, std::size_t n)
{
    std::size_t start = 0;
    for (std::size_t field = 1; field < n; ++field) {
        std::size_t next = text.find(separator, start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    // For "GET /a HTTP/1.1" and n = 2, start is 4 and end is 6, giving "/a".
    std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

RequestLine RequestLine::Parse(const std::string& arrival)
{
    // Without a CR, find gives npos and the whole arrival is the line.
    std::string line = arrival.substr(0, arrival.find('\r'));
    return { nthField(line, ' ', 1), nthField(line, ' ', 2) };
}
