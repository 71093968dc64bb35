// Feeds arbitrary bytes, cut into several arrivals, to the key server's
// connection over a real loopback connection, and checks what comes back.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzProgram.h"
#include "fuzz/ReplyFault.h"
#include "platform/Runtime.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Generous, so that only a connection that hangs reaches them on a busy machine.
constexpr int kArrivalTimeoutMs = 5000;
constexpr int kCloseTimeoutMs = 5000;

// The Qt application keeps a reference to its argument count.
int s_argc = 1;
char s_programName[] = "fuzz_http_connection";
char* s_argv[] = { s_programName, nullptr };

fuzzing::FuzzProgram* s_program = nullptr;

void finish()
{
    delete s_program;
    s_program = nullptr;
    platform::RuntimeFinalize();
}

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "Fuzzing found a fault: %s\n", what.c_str());
    std::abort();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::RuntimeInit(s_argc, s_argv);
    s_program = new fuzzing::FuzzProgram;
    std::atexit(&finish);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzing::FuzzInput input = fuzzing::FuzzInput::Parse(data, size);
    fuzzing::FuzzProgram& program = *s_program;
    const fuzzing::FuzzKeyServer& server = program.Server();
    program.SelectKey(input.keyChoice);

    testsupport::LoopbackClient client;
    if (!client.connect(program.Port()))
        fault("the client could not connect");
    std::string received;
    for (const std::string& piece : input.arrivals) {
        const std::int64_t handled = server.HandledArrivals();
        if (!client.send(piece))
            fault("a piece could not be sent to a connection still open");
        if (!testsupport::waitUntil([&] { return server.HandledArrivals() > handled; }, kArrivalTimeoutMs))
            fault("a piece that arrived was never handled");
        // A reply is written while its arrival is handled, and the connection
        // closes in the same turn of the event loop.
        testsupport::LoopbackClient::Received now = client.receive(0, 0);
        received += now.bytes;
        if (now.closed)
            break;
    }
    client.close();
    if (!testsupport::waitUntil([&] { return server.ActiveConnections() == 0; }, kCloseTimeoutMs))
        fault("the server kept a connection its client had closed");

    const std::string what = fuzzing::replyFault(received, program.KnownBodies());
    if (!what.empty())
        fault(what);
    return 0;
}
