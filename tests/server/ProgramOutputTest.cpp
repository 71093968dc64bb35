#include "KeyServerExchange.h"

#include "support/EventLoopWait.h"
#include "support/LoopbackClient.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using testsupport::LoopbackClient;
using testsupport::getRequest;
using testsupport::kKeyServerPort;
using testsupport::keyNameForThisYear;
using testsupport::keyRecordOf;
using testsupport::replyWith;
using testsupport::withoutKeyText;

namespace {

// Letters and digits without a period, so that any slice of it is telling.
std::string unrepeatedKeyText(std::size_t characters)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 generator(20240917);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string text;
    for (std::size_t i = 0; i < characters; ++i)
        text += kAlphabet[pick(generator)];
    return text;
}

// The program run as its own process, its standard output and error both
// going to one file.
class ProgramProcess {
public:
    explicit ProgramProcess(const std::string& outputPath)
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            std::string setting = *entry;
            if (setting.rfind("QT_QPA_PLATFORM=", 0) != 0 && setting.rfind("QT_LOGGING_RULES=", 0) != 0)
                environment.push_back(setting);
        }
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        // Every log category is let through, so that nothing the program logs stays hidden.
        environment.push_back("QT_LOGGING_RULES=*=true");
        std::vector<char*> envp;
        for (std::string& setting : environment)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        std::string program = VUMO_PROGRAM;
        char* argv[] = { program.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramProcess() { terminate(); }

    bool started() const { return m_pid > 0; }

    bool running()
    {
        if (m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_pid = -1;
        return m_pid > 0;
    }

    // Sends SIGTERM and waits for the end; gives the wait status.
    int terminate()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, &m_status, 0);
        }
        m_pid = -1;
        return m_status;
    }

private:
    pid_t m_pid { -1 };
    int m_status { 0 };
};

TEST(ProgramOutputTest, TheProgramPrintsNoKeyTextWhileItServesTheKey)
{
    ASSERT_TRUE(std::filesystem::exists(VUMO_PROGRAM)) << "build the vumo_qrcode target first";
    testsupport::TempHome home;
    const std::string key = keyNameForThisYear("secret");
    const std::string text = unrepeatedKeyText(4000);
    home.AddKey(key, text);
    const std::string outputPath = home.Path() + "/program-output.txt";

    ProgramProcess program(outputPath);
    ASSERT_TRUE(program.started());
    LoopbackClient client;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !program.running() || client.connect(kKeyServerPort, 500); }, 30000));
    ASSERT_TRUE(program.running());
    ASSERT_TRUE(client.send(getRequest(key)));
    const LoopbackClient::Received answer = client.receiveUntilClosed();
    EXPECT_TRUE(answer.bytes == replyWith(keyRecordOf(key, text))) << withoutKeyText(answer.bytes);
    EXPECT_TRUE(answer.closed);

    program.terminate();
    std::ifstream file(outputPath, std::ios::binary);
    ASSERT_TRUE(file.is_open());
    std::stringstream output;
    output << file.rdbuf();
    const std::string printed = output.str();
    // The logging let through in full always prints something: the capture worked.
    EXPECT_FALSE(printed.empty());

    EXPECT_TRUE(printed.find(text) == std::string::npos) << "the key text was printed";
    constexpr std::size_t kSlice = 40;
    std::size_t slicesFound = 0;
    for (std::size_t start = 0; start + kSlice <= text.size(); ++start)
        slicesFound += printed.find(text.substr(start, kSlice)) != std::string::npos;
    EXPECT_EQ(slicesFound, 0u) << "parts of the key text were printed";
}

}
