/*
 * Reads whole files into memory, finds text resources by name and replaces a file in one step. A
 * resource lookup tries the exact name first, then walks the sorted listing for a matching stem,
 * and both routes end in the same text reader. The readers and the replace step are static: they
 * take full paths and use none of the three stored folders.
 */
#include "engine/platform/platform_files.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

/// A resource name is one plain file name: no folders, no way up and out.
bool isPlainName(std::string_view name) {
    // A zero byte is refused because the system call would stop at it and open a different name
    // from the one checked here.
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

PlatformFiles::PlatformFiles(std::filesystem::path streamingAssets, std::filesystem::path resources,
                             std::filesystem::path persistentData)
    : streamingAssets_(std::move(streamingAssets)),
      resources_(std::move(resources)),
      persistentData_(std::move(persistentData)) {}

std::optional<std::string> PlatformFiles::loadTextResource(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    const std::filesystem::path exact = resources_ / std::string(name);
    if (std::filesystem::is_regular_file(exact)) return readText(exact);
    // Resources are looked up without their extension, as on the phone.
    for (const auto& file : listFiles(resources_)) {
        // stem() drops only the last extension: "intro.en.txt" answers to "intro.en", not to
        // "intro". With "intro.json" and "intro.txt" both present, "intro" gives the first in
        // sorted order, "intro.json".
        if (file.stem() == name) return readText(file);
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> PlatformFiles::listFiles(
    const std::filesystem::path& folder) const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the stem lookup pick the same file on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> PlatformFiles::readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it comes back as an empty string
    // and not as nullopt.
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::vector<std::uint8_t>> PlatformFiles::readBytes(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool PlatformFiles::replaceFile(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes, std::string& error) {
    // The temporary name never ends like the file itself, so a leftover is never taken
    // for the real one.
    std::filesystem::path temporary = file;
    // For process 42, "save.dat" is written as "save.dat.part-42", so two processes never share a
    // temporary file. Staying in the same folder lets the rename replace the file in one step.
    temporary += ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // The flush pushes buffered bytes out first, so a full disk shows here; a failed open ends
        // here too.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is built before the removal, which overwrites `ec`.
        error =
            "cannot rename " + temporary.string() + " to " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
