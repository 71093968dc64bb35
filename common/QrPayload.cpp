/*
 * Composes the QR code's text from two tagged records, taking the port from the shared constant.
 */
#include "common/QrPayload.h"

#include "common/ServerPort.h"
#include "common/TagRecord.h"

namespace common {

std::string qrPayload(const std::string& address, const std::string& keyName)
{
    std::string url = "http://" + address + ":" + std::to_string(kServerPort) + "/";
    return tag("URL", url) + tag("N", keyName) + "\r\n\r\n";
}

}
