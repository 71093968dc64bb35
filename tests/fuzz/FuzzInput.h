#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

// One fuzz input read as a client's exchange: which key the window has
// selected, and the bytes the client sends, cut into separate arrivals.
struct FuzzInput {
    std::size_t keyChoice { 0 };
    std::vector<std::string> arrivals;

    // The first byte gives the key choice (bits 0-1) and the number of cuts
    // (bits 2-4); each cut takes the next byte, its position being that byte's
    // share of 255 of the rest. The rest is what is sent; empty pieces are
    // dropped.
    static FuzzInput Parse(const std::uint8_t* data, std::size_t size);
};

}
