/*
 * Reads a file in one piece, or replaces one by writing a temporary file, flushing it and renaming
 * it over the target.
 */
#include "tools/adconfig/tool_files.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace adconfig {

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is turned away
    // here with a clear reason.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot open: a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Tests the input stream alone: copying an empty file sets the fail bit on bytes, yet an empty
    // file is a valid result.
    if (in.bad()) {
        error = file.string() + ": cannot read";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Placed in the target's own folder because a rename cannot cross file systems.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = file.string() + ": cannot write: " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the mode any new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 the mode becomes 0644.
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take only part of the bytes, so the loop continues from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The call stands before "&& ok" so that it runs, and the descriptor is closed, even after a
    // failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) {
        error = file.string() + ": cannot write: " + (ec ? ec.message() : std::strerror(errno));
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace adconfig
