#pragma once
// Opening store and web links. Every address is recorded in order, so tests and
// the headless runner can see what a control opened; the desktop player also
// hands each one to the system's opener.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Links {
public:
    using Opener = std::function<void(const std::string& address)>;

    /// Records `address` and passes it to the opener, if one is set.
    void open(const std::string& address);
    /// Headless runs set none: a link is recorded and nothing else happens.
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    const std::vector<std::string>& opened() const { return opened_; }
    /// The addresses opened since the last call (the runner's `print links`).
    std::vector<std::string> takeNew();

private:
    Opener opener_;
    std::vector<std::string> opened_;
    std::size_t taken_ = 0;
};

/// Starts the desktop's opener (xdg-open) with `address` as its one argument, never
/// through a shell, and does not wait for it; false (logged) when it cannot start.
bool openWithSystemOpener(const std::string& address);

}  // namespace engine
