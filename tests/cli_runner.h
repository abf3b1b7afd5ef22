// The built tessaly-cli run from the CLI tests: each test in a folder of its own, the program's
// exit code and both output streams caught in files there.
#pragma once

#include "control_values.h"
#include "test_bytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessaly::cli_runner {

/// What one run of the CLI did.
struct CliRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

/// Runs tessaly-cli with `args` and an empty standard input; standard output and error are
/// caught in files in `folder`. On Windows nothing runs (the tests skip there).
inline CliRun run_cli(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    CliRun result;
#if !defined(_WIN32)
    const std::filesystem::path out = folder / "stdout";
    const std::filesystem::path err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {TESSALY_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, TESSALY_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << TESSALY_CLI_PATH;
    if (spawned != 0) return result;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "tessaly-cli did not exit normally";
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = test_bytes::read_bytes(out);
    result.err = test_bytes::read_bytes(err);
#else
    (void)folder;
    (void)args;
#endif
    return result;
}

/// The command line for a page: block `page`, the values, the direction and current layer
/// (each left out when empty).
inline std::vector<std::string> block_args(std::string_view page,
                                           const control_values::Values& values,
                                           const std::string& direction = "",
                                           const std::string& current_layer = "") {
    std::vector<std::string> args = {"block", std::string(page)};
    for (const std::string& word : control_values::words(values))
        args.push_back(word);
    if (!direction.empty()) args.insert(args.end(), {"--direction", direction});
    if (!current_layer.empty()) args.insert(args.end(), {"--current-layer", current_layer});
    return args;
}

/// A fixture on `Base` for running the CLI: the test's folder, made by make_folder from SetUp,
/// is removed afterwards unless the test failed, so that a person can look at what it wrote.
template <typename Base = ::testing::Test> class CliTest : public Base {
  protected:
    /// Makes the folder "<prefix><test name>_<random number>" under the temporary folder.
    void make_folder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  (prefix + std::string(info->name()) + "_" + std::to_string(seed()));
        ASSERT_TRUE(std::filesystem::create_directories(folder_));
    }
    void TearDown() override {
        if (folder_.empty()) return;
        if (::testing::Test::HasFailure()) {
            std::cout << "files kept in " << folder_ << "\n";
        } else {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    /// Runs tessaly-cli with `args` in the test's folder.
    CliRun run(const std::vector<std::string>& args) { return run_cli(folder_, args); }

    std::filesystem::path folder_;
};

} // namespace tessaly::cli_runner
