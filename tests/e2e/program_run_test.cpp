// The game program itself, headless, as an operator runs it: a first start in an empty data folder
// takes the title road with the terms and a nickname from the command line, plays, uploads and
// quits; the next start from the same folder restores the account; a first start without the
// terms stops at the title and says what it needs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.hpp"

extern char** environ;

namespace {

struct Ran {
    int exit_code = -1;  // -1: did not run or did not exit by itself
    std::string output;  // stdout and stderr
};

// Runs the program with `args` and IDLEFIRE_DATA_DIR set to `data_dir`, to its end.
Ran run_program(const std::string& data_dir, std::vector<std::string> args) {
    Ran ran;
    int out[2];
    if (pipe(out) != 0) return ran;
    std::vector<std::string> env_text = {"IDLEFIRE_DATA_DIR=" + data_dir};
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        if (entry.rfind("IDLEFIRE_", 0) != 0 || entry.rfind("IDLEFIRE_SOURCE_DIR=", 0) == 0)
            env_text.push_back(entry);
    }
    args.insert(args.begin(), IDLEFIRE_PROGRAM);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env_text) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, IDLEFIRE_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return ran;
    }
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        ran.output.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ran.exit_code = WEXITSTATUS(status);
    return ran;
}

bool has_line(const std::string& output, const std::string& line) {
    return output.find("idlefire: " + line + "\n") != std::string::npos;
}
bool has_text(const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
}

TEST(GameProgram, HeadlessFirstStartPlaysAndQuitsAndTheNextStartRestoresTheAccount) {
    test_support::TempDir dir;
    ASSERT_FALSE(dir.path.empty());

    Ran first =
        run_program(dir.path, {"--headless", "--accept-terms", "--nickname", "시험사수", "--play-for", "30"});
    EXPECT_EQ(first.exit_code, 0) << first.output;
    EXPECT_TRUE(has_line(first.output, "agreeing to the terms")) << first.output;
    EXPECT_TRUE(has_line(first.output, "creating the nickname \"시험사수\"")) << first.output;
    EXPECT_TRUE(
        has_line(first.output, "entered MainScene at STAGE 1-1 | step 1 | gold 0 | kills 0 | boss kills 0"))
        << first.output;
    EXPECT_TRUE(has_text(first.output, "idlefire: played 30.0 s of game time in ")) << first.output;
    EXPECT_TRUE(has_line(first.output, "quitting: uploading the last state")) << first.output;

    Ran second = run_program(dir.path, {"--headless", "--play-for", "1"});
    EXPECT_EQ(second.exit_code, 0) << second.output;
    EXPECT_TRUE(has_text(second.output, ", nickname \"시험사수\"; asking the rank")) << second.output;
    EXPECT_FALSE(has_text(second.output, "agreeing to the terms")) << second.output;
    EXPECT_TRUE(has_text(second.output, "idlefire: entered MainScene at STAGE 1-1 | step 1 | gold "))
        << second.output;
    EXPECT_FALSE(has_text(second.output, "| gold 0 |")) << "the first start's gold came back\n"
                                                        << second.output;
}

TEST(GameProgram, HeadlessFirstStartWithoutTheTermsStopsAtTheTitle) {
    test_support::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    Ran ran = run_program(dir.path, {"--headless", "--nickname", "시험사수", "--play-for", "30"});
    EXPECT_EQ(ran.exit_code, 2) << ran.output;
    EXPECT_TRUE(has_line(ran.output, "first start: the terms need agreeing (--accept-terms)")) << ran.output;
    EXPECT_FALSE(has_text(ran.output, "entered MainScene")) << ran.output;
}

// The simulated player gets well past the first stages in an hour of game time, and a seed makes
// the same run twice.
TEST(GameProgram, TheSimulatedPlayerProgressesAndRepeatsItselfForASeed) {
    auto autoplay_line = [](const std::string& output) {
        auto at = output.find("idlefire: autoplay: reached ");
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    std::string lines[2];
    for (std::string& line : lines) {
        test_support::TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        Ran ran = run_program(dir.path, {"--headless", "--accept-terms", "--nickname", "자동사수", "--seed=7",
                                         "--autoplay", "--play-for", "3600"});
        EXPECT_EQ(ran.exit_code, 0) << ran.output;
        // The run's speed is on the summary; the autoplay line stays free of wall-clock figures.
        EXPECT_TRUE(has_text(ran.output, "s of game time in ")) << ran.output;
        EXPECT_TRUE(has_text(ran.output, " game s a second)")) << ran.output;
        line = autoplay_line(ran.output);
        ASSERT_FALSE(line.empty()) << ran.output;
        // Past the first stages: step 101 is STAGE 3-1.
        auto step = std::stoi(line.substr(line.find("(step ") + 6));
        EXPECT_GT(step, 100) << line;
        EXPECT_FALSE(has_text(line, " 0 bought")) << line;
    }
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
