/*
 * Starts the handler as a child process and leaves a detached thread to collect its exit status. A
 * true result means the process was started, not that a page was opened.
 */
#include "platform/services/XdgLinkOpener.h"

#include "platform/services/Log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace sawfly {

bool XdgLinkOpener::OpenURL(std::string url) {
    if (!AcceptWebURL(url))
        return false;

    // The handler starts with a clean signal mask and default dispositions, whatever the game set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so these two are reset by name.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char* argv[] = {program_.data(), url.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program_.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawnp returns its error number, so rc is used here and not errno.
        Log::Write("links: cannot start " + program_ + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    // Without a wait the finished child would stay a zombie. The pid is captured by value because
    // the thread outlives this call; a wait interrupted by a signal is repeated.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace sawfly
