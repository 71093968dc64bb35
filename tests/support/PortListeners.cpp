/*
 * Looks the port up among the listening sockets in the kernel's IPv4 and IPv6 tables. Both are
 * needed, since a dual-stack listener appears only in the IPv6 one.
 */
#include "support/PortListeners.h"

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

namespace {

constexpr const char* kListenState = "0A";

bool tableHasListener(const char* path, std::uint16_t port)
{
    std::ifstream table(path);
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const std::size_t colon = local.rfind(':');
        if (colon == std::string::npos || state != kListenState)
            continue;
        // The port is in hexadecimal after the colon: "0100007F:1F90" gives 1F90, which is 8080.
        if (std::stoul(local.substr(colon + 1), nullptr, 16) == port)
            return true;
    }
    return false;
}

}

bool isPortListenedOn(std::uint16_t port)
{
    return tableHasListener("/proc/net/tcp", port) || tableHasListener("/proc/net/tcp6", port);
}

}
