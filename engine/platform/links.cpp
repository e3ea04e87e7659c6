#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

void Links::open(const std::string& address) {
    opened_.push_back(address);
    if (opener_) opener_(address);
}

std::vector<std::string> Links::takeNew() {
    std::vector<std::string> fresh(opened_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                   opened_.end());
    taken_ = opened_.size();
    return fresh;
}

bool openWithSystemOpener(const std::string& address) {
    // The opener takes a leading "-" as one of its own options, never as an address.
    if (address.empty() || address.front() == '-') {
        Log::error("links: '" + address + "' is not an address to open");
        return false;
    }
    // The opener is left to run on its own; ignoring SIGCHLD lets the system reap it.
    std::signal(SIGCHLD, SIG_IGN);
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::error("links: cannot start xdg-open for '" + address + "'");
        return false;
    }
    return true;
}

}  // namespace engine
