#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

// A key file is named after the year it serves: "<anything>.<year code>.key".
inline constexpr std::size_t kKeyEndingCharacters = 8;
inline constexpr std::size_t kMinKeyCharactersExclusive = 3000;
inline constexpr std::size_t kMaxKeyCharactersExclusive = 5000;

// The year counted from 1900: 2024 gives 124.
std::int64_t yearCode(std::int64_t year);

// "." + the year code in decimal + ".key", such as ".124.key".
std::string keyEnding(std::int64_t yearCode);

// Whether a file name is a key of this year or of the next one. Hidden names
// never are; only the last kKeyEndingCharacters characters are compared, so an
// ending of any other length never matches.
bool isKeyName(const std::string& name, std::int64_t yearCode);

// Whether a key text's length in characters lies strictly between the bounds.
bool hasValidKeyLength(const std::string& keyText);

}
