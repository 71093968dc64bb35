#pragma once

#include "platform/ServerSocket.h"

// The key server's listening side: a fresh connection for every client, and
// a failure of listening told to the user, after which it stops for good.
class HTTPServer : public platform::ServerSocket {
protected:
    std::shared_ptr<platform::TCPSocket> Event_AddSocket() override;
    void Event_Error(std::int64_t code) override;
};
