#pragma once

#include <string>
#include <vector>

namespace platform {

// One network interface as the system lists it, with its IPv4 addresses in
// dotted form.
struct NetworkInterface {
    std::string name;
    bool up { false };
    bool running { false };
    bool loopback { false };
    bool pointToPoint { false };
    std::vector<std::string> ipv4Addresses;
};

// The IPv4 address at which another device of the local network most likely
// reaches this machine: virtual, tunnel, loopback and link-local ones left
// out, the default route's interface first, then 192.168/16, 10/8, 172.16/12
// and the rest; "127.0.0.1" when none is left.
std::string PickLocalAddress(const std::vector<NetworkInterface>& interfaces,
    const std::string& defaultRouteInterface);

}
