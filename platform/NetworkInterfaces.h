#pragma once

#include "platform/LocalAddressPicker.h"

#include <string>
#include <vector>

namespace platform {

// The interfaces of this machine that have an IPv4 address.
std::vector<NetworkInterface> ListNetworkInterfaces();

// The name of the interface holding the IPv4 default route, or "" when
// there is none.
std::string DefaultRouteInterface();

}
