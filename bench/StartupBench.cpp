// Start-up of the game executable to the end of its first frame, headless, as a player's machine
// runs it: a new process (loading its libraries), the store opened, the "Game" scene loaded and one
// frame run. The clock stops when the process reports its first frame ("[riot] ran 1 frames"),
// so shutdown is not counted. Arg 0: a fresh data folder each run; arg 1: one that already holds
// a store.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

#ifndef RIOT_EXE
#define RIOT_EXE "riot"
#endif
#ifndef RIOT_ASSETS
#define RIOT_ASSETS "assets"
#endif

// Runs one headless frame in `dataDir`; returns the seconds to the first-frame line, or a negative
// value when the run failed.
double RunToFirstFrame(const std::string& dataDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> args = {RIOT_EXE,     "--headless", "--frames", "1",
                                     "--data-dir", dataDir,      "--assets", RIOT_ASSETS};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, RIOT_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return -1.0;
    }
    double seconds = -1.0;
    FILE* out = fdopen(pipeFds[0], "r");
    char line[512];
    while (out && std::fgets(line, sizeof line, out)) {
        if (seconds < 0 && std::strncmp(line, "[riot] ran 1 frames", 19) == 0)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (out)
        std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return seconds;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const bool existing = state.range(0) != 0;
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("riot-startup-bench-" + std::to_string(getpid()) + (existing ? "-existing" : "-fresh"));
    std::filesystem::remove_all(folder);
    if (existing && RunToFirstFrame(folder.string()) < 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    for (auto _ : state) {
        if (!existing)
            std::filesystem::remove_all(folder);
        const double seconds = RunToFirstFrame(folder.string());
        if (seconds < 0) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgName("existing")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
