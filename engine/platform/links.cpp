#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

void RecordingLinks::open(const std::string& address) {
    opened_.push_back(address);
    Log::info("link recorded, not opened: \"" + address + "\"");
}

SystemLinks::SystemLinks(std::string opener) : opener_(std::move(opener)) {}

SystemLinks::~SystemLinks() {
    reapFinished();
}

std::string SystemLinks::refusal(const std::string& address) {
    if (address.empty()) return "the address is empty";
    // An opener would take a leading dash for one of its own options.
    if (address.front() == '-') return "the address starts with '-'";
    const bool control = std::any_of(address.begin(), address.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (control) return "the address holds control characters";
    return {};
}

void SystemLinks::open(const std::string& address) {
    reapFinished();
    if (const std::string why = refusal(address); !why.empty()) {
        Log::warning("link not opened: " + why);
        return;
    }
    std::string opener = opener_;
    std::string argument = address;
    char* argv[] = {opener.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::error("link \"" + address + "\" not opened: cannot start " + opener_ + ": " +
                   std::strerror(result));
        return;
    }
    running_.push_back(pid);
}

void SystemLinks::reapFinished() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

}  // namespace engine
