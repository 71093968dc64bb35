#include "fuzz/FuzzProgram.h"

#include "app/Startup.h"
#include "common/KeyFileRules.h"
#include "common/ServerPort.h"
#include "common/TagRecord.h"
#include "platform/Date.h"
#include "platform/MsgBox.h"
#include "platform/Runtime.h"
#include "support/EventLoopWait.h"
#include "window/Window1.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

// A fixed day, 15 June 2026 at noon UTC, so that the key names of the seed
// corpus stay keys of this year.
constexpr std::int64_t kYear = 2026;
std::time_t fixedClock() { return 1781524800; }

constexpr std::size_t kSoundKeyCharacters = 4000;
constexpr std::size_t kShortKeyCharacters = 100;
constexpr int kStartTimeoutMs = 5000;

// Listens on the program's port of the loopback address, so that the program
// fails to listen there at its start and this process never holds that port
// while it fuzzes. Gives the descriptor, or -1 when the port is taken anyway.
int holdProgramPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // As the program does, so that connections of earlier runs still waiting
    // out their close do not keep this socket off the port.
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(common::kServerPort));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void abortIf(bool failed, const char* what)
{
    if (!failed)
        return;
    std::fprintf(stderr, "Fuzzing cannot start: %s\n", what);
    std::abort();
}

}

FuzzProgram::FuzzProgram()
{
    platform::Date::SetClockForTesting(&fixedClock);
    const std::string ending = common::keyEnding(common::yearCode(kYear));
    m_keyNames = { "a-sound" + ending, "b-short" + ending, "c-folder" + ending, "d-gone" + ending };
    const std::string soundKey = testsupport::TempHome::KeyText(kSoundKeyCharacters, 'S');
    m_home.AddKey(m_keyNames[0], soundKey);
    m_home.AddKey(m_keyNames[1], testsupport::TempHome::KeyText(kShortKeyCharacters, 'T'));
    fs::create_directory(fs::path(m_home.KeyFolderPath()) / m_keyNames[2]);
    const std::string gone = m_home.AddKey(m_keyNames[3], testsupport::TempHome::KeyText(kSoundKeyCharacters, 'G'));

    start();
    fs::remove(gone);

    for (common::ErrorCode code : { common::ErrorCode::NoPathInUrl, common::ErrorCode::NoKeyRequested,
             common::ErrorCode::KeyNotTheSelectedOne, common::ErrorCode::KeyNotFound,
             common::ErrorCode::KeyUnreadable, common::ErrorCode::KeySizeInconsistent })
        m_knownBodies.push_back(common::errorRecord(code));
    m_knownBodies.push_back(common::keyRecord(m_keyNames[0], soundKey));

    m_server = std::make_unique<FuzzKeyServer>();
    m_server->Listen();
    abortIf(!m_server->IsListening(), "the fuzzed server does not listen");
}

FuzzProgram::~FuzzProgram()
{
    // Closed connections are released once the event loop has turned.
    m_server.reset();
    testsupport::pumpEvents(50);
    platform::SetMsgBoxHandlerForTesting({});
    platform::Date::SetClockForTesting(nullptr);
}

void FuzzProgram::start()
{
    platform::SetMsgBoxHandlerForTesting([this](const std::string& text) { m_messageBoxes.push_back(text); });
    const int heldPort = holdProgramPort();
    platform::RuntimeSetExceptionHelper(&CallFunctionWithExceptionHandling);
    EarlyStartup();
    platform::RunFrameworkInitialization(&LateStartup);
    // The program reports the port it could not listen on, and stops trying.
    const bool reported = testsupport::waitUntil([this] { return !m_messageBoxes.empty(); }, kStartTimeoutMs);
    if (heldPort >= 0)
        ::close(heldPort);
    if (!reported)
        std::fprintf(stderr, "The program listens on its own port while it is fuzzed\n");

    const platform::PopupMenu& menu = Window1::Instance().PopupMenu1();
    abortIf(menu.RowCount() != int(m_keyNames.size()), "the window does not list the four keys");
}

void FuzzProgram::SelectKey(std::size_t choice)
{
    platform::PopupMenu& menu = Window1::Instance().PopupMenu1();
    const std::string& name = m_keyNames[choice % m_keyNames.size()];
    for (int row = 0; row < menu.RowCount(); ++row) {
        if (menu.RowText(row) == name && menu.ListIndex() != row)
            menu.SetListIndex(row);
    }
}

}
