// Starting the game headless, through the start-up scene and the reading of its
// configuration to the end of an empty script, against starting an empty process
// linked to the same libraries, in the same run. The "processes" counter is how
// many started and ended with status 0.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

/// Runs `argv` to its end; true when it exited with status 0.
bool runToEnd(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runProcesses(benchmark::State& state, const std::vector<std::string>& argv) {
    std::int64_t ended = 0;
    for (auto _ : state) {
        if (!runToEnd(argv)) {
            state.SkipWithError((argv[0] + " did not end with status 0").c_str());
            return;
        }
        ++ended;
    }
    state.counters["processes"] = static_cast<double>(ended);
}

void BM_GameStartUp(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("haulroad-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "empty.hrs";
    std::ofstream(script).flush();
    runProcesses(state, {HR_GAME_EXECUTABLE, "--headless", "--quiet", "--script", script.string(),
                         "--data-dir", (dir / "data").string()});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyProcessStartUp(benchmark::State& state) {
    runProcesses(state, {HR_EMPTY_PROCESS});
}
BENCHMARK(BM_EmptyProcessStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
