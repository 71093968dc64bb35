#include "common/Utf8Text.h"

namespace common {

namespace {

// A code point begins at every byte that is not a continuation byte 10xxxxxx.
bool beginsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}

bool textEquals(const std::string& a, const std::string& b)
{
    return a == b;
}

std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (char byte : text) {
        if (beginsCharacter(byte))
            ++count;
    }
    return count;
}

std::string lastCharacters(const std::string& text, std::size_t count)
{
    std::size_t start = text.size();
    std::size_t found = 0;
    while (start > 0 && found < count) {
        --start;
        if (beginsCharacter(text[start]))
            ++found;
    }
    return text.substr(start);
}

std::string firstCharacter(const std::string& text)
{
    if (text.empty())
        return {};
    std::size_t end = 1;
    while (end < text.size() && !beginsCharacter(text[end]))
        ++end;
    return text.substr(0, end);
}

}
