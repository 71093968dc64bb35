#pragma once

#include "server/HTTPConnection.h"

#include <cstdint>

namespace fuzzing {

// The key server's connection, counting the arrivals it has handled, so that
// a client knows when to send its next piece. An exception that escapes the
// handling of an arrival ends the process: the event loop would hide it.
class ObservedConnection : public HTTPConnection {
public:
    explicit ObservedConnection(std::int64_t& handledArrivals);

protected:
    void Event_DataAvailable() override;

private:
    std::int64_t& m_handledArrivals;
};

}
