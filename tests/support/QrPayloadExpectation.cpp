/*
 * Composes the expected QR text from the address picked by the platform's own functions, the fixed
 * port 10999 and the key name, which is inserted without escaping.
 */
#include "support/QrPayloadExpectation.h"

#include "platform/LocalAddressPicker.h"
#include "platform/NetworkInterfaces.h"

namespace testsupport {

std::string expectedServerAddress()
{
    return platform::PickLocalAddress(platform::ListNetworkInterfaces(), platform::DefaultRouteInterface());
}

std::string expectedQrPayload(const std::string& keyName)
{
    return "<URL>http://" + expectedServerAddress() + ":10999/</URL><N>" + keyName + "</N>\r\n\r\n";
}

}
