#pragma once

#include "platform/TCPSocket.h"

#include <string>

// One client of the key server: answers a GET for "/" + the selected key with
// that key, and closes once the reply has gone.
class HTTPConnection : public platform::TCPSocket {
public:
    void ProcessHeaders(const std::string& arrival);

protected:
    void Event_SendComplete(bool userAborted) override;
    void Event_DataAvailable() override;
};
