#pragma once

#include <cstddef>

namespace testsupport {

// What this process holds now, read from /proc and getrusage, so that a test
// can compare before and after.

// The number of open descriptors (entries of /proc/self/fd).
std::size_t openDescriptorCount();

// The highest open descriptor number.
int highestOpenDescriptor();

// The resident set size in bytes.
std::size_t residentBytes();

// The resident set size once the allocator has handed back the free memory it
// keeps for reuse, so that what is left is memory still in use.
std::size_t residentBytesInUse();

// The bytes the process has read through read(2) and its kin so far (rchar
// of /proc/self/io), files included and socket receives left out.
std::size_t bytesRead();

// User and system CPU time used by the process so far, in seconds.
double cpuSeconds();

}
