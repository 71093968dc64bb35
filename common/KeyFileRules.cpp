/*
 * Decides from a file's name and its text's length whether it can serve as a key, counting
 * characters, not bytes.
 */
#include "common/KeyFileRules.h"

#include "common/Utf8Text.h"

namespace common {

std::int64_t yearCode(std::int64_t year)
{
    return year - 1900;
}

std::string keyEnding(std::int64_t code)
{
    return "." + std::to_string(code) + ".key";
}

bool isKeyName(const std::string& name, std::int64_t code)
{
    if (textEquals(firstCharacter(name), "."))
        return false;
    std::string ending = lastCharacters(name, kKeyEndingCharacters);
    if (textEquals(ending, keyEnding(code)))
        return true;
    // With code 124, names ending in ".124.key" and ".125.key" both pass.
    if (textEquals(ending, keyEnding(code + 1)))
        return true;
    return false;
}

bool hasValidKeyLength(const std::string& keyText)
{
    std::size_t characters = characterCount(keyText);
    // Both bounds are excluded: 3001 and 4999 pass, 3000 and 5000 fail.
    return characters > kMinKeyCharactersExclusive && characters < kMaxKeyCharactersExclusive;
}

}
