#include "common/Utf8Text.h"

#include <bit>
#include <cstdint>
#include <cstring>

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
    // Every key request counts its key's characters, so the continuation
    // bytes (top bits 10) are counted eight at a time.
    constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
    std::size_t continuations = 0;
    std::size_t index = 0;
    for (; index + 8 <= text.size(); index += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + index, sizeof word);
        continuations += std::size_t(std::popcount(word & ~(word << 1) & kTopBits));
    }
    for (; index < text.size(); ++index) {
        if (!beginsCharacter(text[index]))
            ++continuations;
    }
    return text.size() - continuations;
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
