/*
 * Takes readings of the calling process from /proc, getrusage and the allocator. Each call reads
 * afresh and keeps no state, so a test takes one value before and one after the work and compares
 * them.
 */
#include "support/ProcessGauges.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand and only under AddressSanitizer, whose run time provides it; other builds would
// have nothing to link it to.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace testsupport {

std::size_t openDescriptorCount()
{
    std::size_t count = 0;
    // The iterator's own descriptor is listed too, so it is left out.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count > 0 ? count - 1 : 0;
}

int highestOpenDescriptor()
{
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    return highest;
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    statm >> totalPages >> residentPages;
    // The table counts in pages: 1000 resident pages of 4096 bytes give 4096000.
    return residentPages * std::size_t(sysconf(_SC_PAGESIZE));
}

std::size_t residentBytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in its own allocator, which
    // malloc_trim does not reach.
    __sanitizer_purge_allocator();
#else
    // Zero asks for no spare room to be kept at the top of the heap.
    malloc_trim(0);
#endif
    return residentBytes();
}

std::size_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    std::size_t value = 0;
    // Each line is a name with its colon and a number, so one name and one value are read per
    // round; without an "rchar:" line, or without the file, the result is 0.
    while (io >> field >> value) {
        if (field == "rchar:")
            return value;
    }
    return 0;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // For example, 2 seconds and 500000 microseconds give 2.5.
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}
