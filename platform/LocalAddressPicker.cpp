/*
 * Scores the IPv4 addresses of the usable interfaces and returns the one with the lowest score. A
 * score adds the interface's part, 0 on the default route and 10 elsewhere, to the address range's
 * part, 0 to 3, so the route outweighs the range. Addresses are compared as host-order integers,
 * so one mask test serves every range.
 */
#include "platform/LocalAddressPicker.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// Bridges, tunnels and virtual machines' networks, which a phone never reaches.
constexpr std::array<std::string_view, 20> kVirtualPrefixes {
    "docker", "br-", "veth", "virbr", "vnet", "vboxnet", "vmnet", "lxcbr",
    "tun", "tap", "wg", "tailscale", "zt", "ppp",
    "utun", "awdl", "llw", "bridge", "gif", "stf",
};

bool isVirtual(std::string_view name)
{
    for (std::string_view prefix : kVirtualPrefixes) {
        if (name.starts_with(prefix))
            return true;
    }
    return false;
}

std::optional<std::uint32_t> parse(const std::string& text)
{
    in_addr address {};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

bool inRange(std::uint32_t address, std::uint32_t network, int prefixLength)
{
    std::uint32_t mask = prefixLength == 0 ? 0 : ~std::uint32_t(0) << (32 - prefixLength);
    return (address & mask) == network;
}

// Lower is better; nullopt for an address no other device can use.
std::optional<int> rankOf(std::uint32_t address)
{
    // Loopback, link-local (169.254/16) and 0/8.
    if (inRange(address, 0x7F000000, 8) || inRange(address, 0xA9FE0000, 16) || inRange(address, 0, 8))
        return std::nullopt;
    if (inRange(address, 0xC0A80000, 16))
        return 0;
    if (inRange(address, 0x0A000000, 8))
        return 1;
    if (inRange(address, 0xAC100000, 12))
        return 2;
    return 3;
}

}

std::string PickLocalAddress(const std::vector<NetworkInterface>& interfaces,
    const std::string& defaultRouteInterface)
{
    std::string best = "127.0.0.1";
    // Above the highest possible score, 13, so the first usable address replaces the loopback
    // fallback.
    int bestRank = 1000;
    for (const NetworkInterface& interface : interfaces) {
        if (!interface.up || !interface.running || interface.loopback || interface.pointToPoint
            || isVirtual(interface.name))
            continue;
        int routeRank = !defaultRouteInterface.empty() && interface.name == defaultRouteInterface ? 0 : 10;
        for (const std::string& text : interface.ipv4Addresses) {
            std::optional<std::uint32_t> address = parse(text);
            std::optional<int> rank = address ? rankOf(*address) : std::nullopt;
            if (rank && routeRank + *rank < bestRank) {
                bestRank = routeRank + *rank;
                best = text;
            }
        }
    }
    return best;
}

}
