/*
 * Turns raw fuzz bytes into a key choice and a list of arrivals which, joined in order, give back
 * the bytes sent.
 */
#include "fuzz/FuzzInput.h"

#include <algorithm>

namespace fuzzing {

namespace {

constexpr unsigned kKeyChoiceBits = 2;
constexpr unsigned kMaxCuts = 7;

}

FuzzInput FuzzInput::Parse(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input;
    if (size == 0)
        return input;
    const std::uint8_t header = data[0];
    input.keyChoice = header & ((1u << kKeyChoiceBits) - 1);
    // Capped by the bytes left: a header asking for seven cuts in a three-byte input gets two, and
    // nothing is sent.
    const std::size_t cutCount = std::min<std::size_t>((header >> kKeyChoiceBits) & kMaxCuts, size - 1);
    const std::uint8_t* cutBytes = data + 1;
    const std::uint8_t* sent = cutBytes + cutCount;
    const std::size_t sentSize = size - 1 - cutCount;

    std::vector<std::size_t> cuts { 0, sentSize };
    for (std::size_t i = 0; i < cutCount; ++i)
        cuts.push_back(std::size_t(cutBytes[i]) * sentSize / 255);
    // Cut bytes come in any order; sorting keeps each piece's length from wrapping.
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        if (cuts[i] > cuts[i - 1])
            input.arrivals.emplace_back(reinterpret_cast<const char*>(sent) + cuts[i - 1], cuts[i] - cuts[i - 1]);
    }
    return input;
}

}
