/*
 * Passes each arrival on to the base class and counts it after it was handled.
 */
#include "fuzz/ObservedConnection.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace fuzzing {

ObservedConnection::ObservedConnection(std::int64_t& handledArrivals)
    : m_handledArrivals(handledArrivals)
{
}

void ObservedConnection::Event_DataAvailable()
{
    try {
        HTTPConnection::Event_DataAvailable();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "An exception escaped the handling of an arrival: %s\n", error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "An exception of an unknown kind escaped the handling of an arrival\n");
        std::abort();
    }
    // Comes last, so a client waiting on the counter goes on only once the base class has
    // returned.
    ++m_handledArrivals;
}

}
