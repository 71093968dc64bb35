/*
 * Reads the network state from the system: getifaddrs lists the IPv4 addresses, and the kernel's
 * table in /proc/net/route names the default route. Both functions answer a failed read with an
 * empty result instead of an error. Nothing is cached, so each call reads the state anew.
 */
#include "platform/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform {

std::vector<NetworkInterface> ListNetworkInterfaces()
{
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return interfaces;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address can be listed with a null ifa_addr, so that is tested
        // before the family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name)
            continue;
        char text[INET_ADDRSTRLEN] {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            continue;
        // getifaddrs gives one entry per address: eth0 with two addresses comes twice and becomes
        // one item holding both. The flags are taken from its first entry.
        auto found = std::find_if(interfaces.begin(), interfaces.end(),
            [entry](const NetworkInterface& known) { return known.name == entry->ifa_name; });
        if (found == interfaces.end()) {
            NetworkInterface added;
            added.name = entry->ifa_name;
            added.up = (entry->ifa_flags & IFF_UP) != 0;
            added.running = (entry->ifa_flags & IFF_RUNNING) != 0;
            added.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
            added.pointToPoint = (entry->ifa_flags & IFF_POINTOPOINT) != 0;
            found = interfaces.insert(interfaces.end(), std::move(added));
        }
        found->ipv4Addresses.emplace_back(text);
    }
    freeifaddrs(list);
    return interfaces;
}

std::string DefaultRouteInterface()
{
    // The columns are Iface, Destination, Gateway, Flags, RefCnt, Use, Metric
    // and Mask, then some that do not matter here.
    std::ifstream routes("/proc/net/route");
    std::string line;
    // Drops the heading line.
    std::getline(routes, line);
    std::string best;
    long bestMetric = std::numeric_limits<long>::max();
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, mask;
        unsigned flags = 0;
        long references = 0, use = 0, metric = 0;
        // Only the flags are read as hexadecimal numbers; destination and mask stay text, hence
        // the comparison with eight zeros below.
        fields >> name >> destination >> gateway >> std::hex >> flags >> std::dec >> references >> use >> metric >> mask;
        if (!fields || destination != "00000000" || mask != "00000000" || !(flags & RTF_UP))
            continue;
        // The lowest metric wins; among equals, the route listed first stays.
        if (metric < bestMetric) {
            bestMetric = metric;
            best = name;
        }
    }
    return best;
}

}
