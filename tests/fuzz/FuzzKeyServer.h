#pragma once

#include "platform/ServerSocket.h"

#include <cstdint>

namespace fuzzing {

// A server of the key server's connections on a port the system chooses, so
// that fuzzing never holds the program's own port. A failure of listening
// ends the process.
class FuzzKeyServer : public platform::ServerSocket {
public:
    // How many arrivals its connections have handled so far.
    std::int64_t HandledArrivals() const { return m_handledArrivals; }

protected:
    std::shared_ptr<platform::TCPSocket> Event_AddSocket() override;
    void Event_Error(std::int64_t code) override;

private:
    std::int64_t m_handledArrivals { 0 };
};

}
