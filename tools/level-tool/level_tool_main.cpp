// level-tool: checks the game's level files and prints what each route holds.
//
//   level-tool check [FILE|DIR ...]     default: the build's content/levels
//
// Exit 0 when every level passes, 1 when one has a problem (each printed with its
// file), 2 for bad usage.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "levels/level_check.h"

namespace {

// Expands each folder one level deep, taking only .json entries. A path that is not a folder is
// kept whatever its extension, even if it does not exist, so that loading it reports the error.
// Sorting is needed because a folder is listed in no fixed order.
std::vector<std::filesystem::path> levelFiles(const std::vector<std::string>& paths) {
    std::vector<std::filesystem::path> files;
    for (const std::string& path : paths) {
        if (!std::filesystem::is_directory(path)) {
            files.emplace_back(path);
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The column widths match the heading that check() prints; change both together.
void printRow(const levels::LevelSummary& s) {
    std::printf("%5d %9.0f %7.0f %8.0f %6d %7d %7d %8d\n", s.level, s.length, s.climb, s.descent,
                s.jumps, s.stunts, s.spikes, s.pickups);
}

// The table goes to standard output and the problems to standard error, so the table can be
// redirected by itself. A file that cannot be loaded gets no row but does not stop the files after
// it.
int check(const std::vector<std::string>& paths) {
    const auto files = levelFiles(paths);
    if (files.empty()) {
        std::cerr << "level-tool: no level files found\n";
        return 1;
    }
    std::printf("%5s %9s %7s %8s %6s %7s %7s %8s\n", "level", "length_m", "climb_m", "descent_m",
                "jumps", "stunts", "spikes", "pickups");
    int failed = 0;
    for (const auto& file : files) {
        std::string error;
        const auto level = levels::loadLevelFile(file, error);
        if (!level) {
            std::cerr << error << "\n";
            ++failed;
            continue;
        }
        const levels::LevelSummary summary = levels::checkLevel(*level);
        printRow(summary);
        for (const std::string& problem : summary.problems)
            std::cerr << file.string() << ": " << problem << "\n";
        // Adds one for a file however many problems it has: two files with three problems each
        // count as 2.
        failed += !summary.problems.empty();
    }
    if (failed > 0) std::cerr << "level-tool: " << failed << " level file(s) failed\n";
    return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks Haul Road's level files"};
    app.require_subcommand(1);
    // Filled in before parsing; paths given on the command line replace this default.
    std::vector<std::string> paths{(std::filesystem::path(HR_CONTENT_DIR) / "levels").string()};
    CLI::App* checkCommand = app.add_subcommand("check", "Check level files and print a table");
    checkCommand->add_option("paths", paths, "Level files or folders (default: the shipped ones)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, but with exit value 0; all other parse
        // errors become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return check(paths);
}
