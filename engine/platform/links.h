#pragma once
// Opening a store or web link outside the game: the store app for "market://"
// links, the browser for web pages. The address goes to the system's opener as one
// argument, never through a shell, so nothing in it can change what runs.
//
// Headless runs and tests use RecordingLinks, which opens nothing and remembers
// every address; the desktop player hands them to the system.

#include <sys/types.h>
#include <string>
#include <vector>

namespace engine {

class Links {
public:
    virtual ~Links() = default;
    /// Opens `address`; never waits for the opener. Failures are logged, not returned:
    /// the game has nothing to do about a link that did not open.
    virtual void open(const std::string& address) = 0;
};

/// Opens nothing; keeps what it was asked to open, in order.
class RecordingLinks final : public Links {
public:
    void open(const std::string& address) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

/// Starts the system's opener ("xdg-open" on Linux desktops) with the address.
class SystemLinks final : public Links {
public:
    explicit SystemLinks(std::string opener = "xdg-open");
    ~SystemLinks() override;
    SystemLinks(const SystemLinks&) = delete;
    SystemLinks& operator=(const SystemLinks&) = delete;

    void open(const std::string& address) override;

    /// Why `address` is not handed to an opener (empty, read as an option, control
    /// characters); empty when it may be.
    static std::string refusal(const std::string& address);

private:
    /// Collects openers that have finished, so none lingers as a zombie.
    void reapFinished();

    std::string opener_;
    std::vector<pid_t> running_;
};

}  // namespace engine
