/*
 * Starts a program with a changed environment, sends its output to a file if asked, and sees to
 * its end. The process id and the exit status are the shared state: isRunning collects the status
 * once the child has ended, and both the waiting and the stopping go through it.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

std::vector<std::string> ChangedEnvironment(const ChildProcess::EnvironmentChanges& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Inherited entries that are to change are left out here, so that a name does not appear
        // twice. Those with a value are added below, and those without one stay removed.
        if (changes.find(name) == changes.end())
            entries.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            entries.push_back(name + "=" + *value);
    }
    return entries;
}

// The pointers lead into the given strings, which must outlive them and stay unchanged. The null
// at the end marks where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& command, const EnvironmentChanges& changes,
    const std::string& outputPath)
{
    // The process id is kept after the child's end, so an object starts one program at most.
    if (command.empty() || m_pid > 0)
        return false;
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = ChangedEnvironment(changes);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // After the open, so that both streams share one file position and do not overwrite each
        // other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    m_pid = pid;
    m_status.reset();
    return true;
}

bool ChildProcess::isRunning()
{
    if (m_pid <= 0 || m_status)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // waitpid gives the status only once, and the system may then reuse the id, so it is kept
        // here and not asked for again.
        m_status = status;
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::waitForExit(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (isRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

void ChildProcess::stop(int timeoutMs)
{
    // Also keeps kill from an id of zero or below, which would address a group of processes.
    if (!isRunning())
        return;
    kill(m_pid, SIGTERM);
    if (waitForExit(timeoutMs))
        return;
    kill(m_pid, SIGKILL);
    // SIGKILL cannot be caught. Waiting once more collects the child, so that no zombie stays
    // behind.
    waitForExit(timeoutMs);
}

}
