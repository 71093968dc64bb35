/*
 * Gives PickLocalAddress made-up lists of interfaces and the name of the one holding the default
 * route, then compares the address it picks. Nothing depends on the network of the machine running
 * the tests. The helper functions all start from an active interface and change one flag, so a row
 * of the table shows just what sets its interfaces apart.
 */
#include "platform/LocalAddressPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::NetworkInterface;
using platform::PickLocalAddress;

namespace {

NetworkInterface active(const std::string& name, std::vector<std::string> addresses)
{
    NetworkInterface interface;
    interface.name = name;
    interface.up = true;
    interface.running = true;
    interface.ipv4Addresses = std::move(addresses);
    return interface;
}

NetworkInterface loopback()
{
    NetworkInterface interface = active("lo", { "127.0.0.1" });
    interface.loopback = true;
    return interface;
}

NetworkInterface pointToPoint(const std::string& name, std::vector<std::string> addresses)
{
    NetworkInterface interface = active(name, std::move(addresses));
    interface.pointToPoint = true;
    return interface;
}

// Clears only `running` and leaves `up` set, the state of a card that is enabled but has no link.
NetworkInterface down(const std::string& name, std::vector<std::string> addresses)
{
    NetworkInterface interface = active(name, std::move(addresses));
    interface.running = false;
    return interface;
}

TEST(LocalAddressPickerTest, PicksTheAddressAPhoneOfTheSameNetworkReaches)
{
    struct Case {
        const char* name;
        std::vector<NetworkInterface> interfaces;
        // Name of the interface holding the default route, empty for none. It does not always win:
        // the rows with tun0 and the one with eth0 down expect another interface's address.
        std::string defaultRoute;
        std::string expected;
    };
    const Case cases[] = {
        { "container bridge beside the wired card",
            { loopback(), active("docker0", { "172.17.0.1" }), active("eth0", { "172.16.5.9" }) }, "", "172.16.5.9" },
        { "VPN tunnel holding the default route",
            { loopback(), active("wlan0", { "192.168.1.23" }), pointToPoint("tun0", { "10.8.0.2" }) }, "tun0",
            "192.168.1.23" },
        { "VPN tunnel not flagged point-to-point",
            { active("tun0", { "10.8.0.2" }), active("wlan0", { "10.0.0.7" }) }, "tun0", "10.0.0.7" },
        { "virtual machine network listed first",
            { active("vboxnet0", { "192.168.56.1" }), active("wlan0", { "192.168.1.23" }) }, "wlan0",
            "192.168.1.23" },
        { "phone hotspot only", { loopback(), active("wlan0", { "172.20.10.4" }) }, "wlan0", "172.20.10.4" },
        { "link-local only", { loopback(), active("eth0", { "169.254.10.20" }) }, "", "127.0.0.1" },
        { "loopback only", { loopback() }, "", "127.0.0.1" },
        { "default route wins over a 192.168 address",
            { active("wlan0", { "192.168.1.23" }), active("eth0", { "10.1.2.3" }) }, "eth0", "10.1.2.3" },
        { "192.168 before 10 before 172.16 before others without a route",
            { active("eth3", { "8.8.4.4" }), active("eth2", { "172.16.0.2" }), active("eth1", { "10.0.0.2" }),
                active("eth0", { "192.168.0.2" }) },
            "", "192.168.0.2" },
        { "interface that is down", { down("eth0", { "192.168.0.2" }), active("eth1", { "10.0.0.2" }) }, "eth0",
            "10.0.0.2" },
        { "zero network and unparsable addresses", { active("eth0", { "0.1.2.3", "not an address", "10.9.9.9" }) },
            "", "10.9.9.9" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PickLocalAddress(test.interfaces, test.defaultRoute), test.expected);
    }
}

}
