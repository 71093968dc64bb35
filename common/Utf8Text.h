#pragma once

#include <cstddef>
#include <string>

namespace common {

// Texts are UTF-8; a character is one code point. Both the key list and the
// server compare with textEquals, so that they always agree on a key's name.

// Case-sensitive equality, byte for byte.
bool textEquals(const std::string& a, const std::string& b);

std::size_t characterCount(const std::string& text);

// The last `count` characters, or the whole text when it holds fewer.
std::string lastCharacters(const std::string& text, std::size_t count);

// The first character, or an empty text for an empty one.
std::string firstCharacter(const std::string& text);

}
