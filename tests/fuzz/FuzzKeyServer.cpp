/*
 * Supplies connections built with the server's arrival counter, and aborts on a listening error so
 * that fuzzing cannot continue against a dead server.
 */
#include "fuzz/FuzzKeyServer.h"

#include "fuzz/ObservedConnection.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

std::shared_ptr<platform::TCPSocket> FuzzKeyServer::Event_AddSocket()
{
    return std::make_shared<ObservedConnection>(m_handledArrivals);
}

void FuzzKeyServer::Event_Error(std::int64_t code)
{
    std::fprintf(stderr, "The fuzzed server stopped listening with error %lld\n", static_cast<long long>(code));
    std::abort();
}

}
