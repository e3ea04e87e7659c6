/*
 * Turns a moment into a file name and reserves that name by creating an empty file under it. The
 * local-time stamp gives the stem; the loop tries it plain, then with a rising counter, until an
 * exclusive create succeeds. Failures return an empty optional with the error text set, while
 * success leaves that string untouched.
 */
#include "engine/render/screenshot_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

/// Enough tries for any burst of presses; past it something else is wrong.
constexpr int kMaxSameNameTries = 1000;

std::string stampOf(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // The calendar fields hold nothing finer than a second, so the milliseconds come from the time
    // point itself; a remainder of 7 is padded to 007 below.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::ostringstream stamp;
    stamp << std::put_time(&local, "%Y%m%d-%H%M%S") << '-' << std::setw(3) << std::setfill('0')
          << ms.count();
    return stamp.str();
}

}  // namespace

std::optional<std::filesystem::path> claimScreenshotFile(const std::filesystem::path& folder,
                                                         std::chrono::system_clock::time_point when,
                                                         std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "screenshot: cannot create " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    const std::string stem = "haulroad-" + stampOf(when);
    for (int n = 1; n <= kMaxSameNameTries; ++n) {
        const std::filesystem::path path =
            folder / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
        // O_EXCL makes taking the name and creating the file one step.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another try; a cause such as a denied permission would stop
        // the next counter too.
        if (errno != EEXIST) {
            error = "screenshot: cannot create " + path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "screenshot: every name for " + stem + " in " + folder.string() + " is taken";
    return std::nullopt;
}

}  // namespace engine
