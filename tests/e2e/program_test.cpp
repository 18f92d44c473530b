// The idlefire program itself, as a user starts it: with no display, stopped by a signal, and as an
// operator runs it headless: a first start in an empty data folder takes the title road with the
// terms and a nickname from the command line, plays, uploads and quits; the next start from the
// same folder restores the account; a first start without the terms stops at the title and says
// what it needs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <fstream>
#include <iterator>
#include <vector>

#include "e2e/game_start.hpp"

extern char** environ;

namespace {

// A run of the game binary with its output read through a pipe. Killed if still running at the end.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        args.insert(args.begin(), IDLEFIRE_GAME_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // No display to be found, whatever the machine running the tests has.
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0)
                continue;
            // Nor the settings of whoever runs the tests (their data folder, their server).
            if (v.rfind("IDLEFIRE_", 0) == 0 && v.rfind("IDLEFIRE_SOURCE_DIR=", 0) != 0) continue;
            env_text.push_back(v);
        }
        std::vector<char*> envp;
        for (auto& v : env_text) envp.push_back(v.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, IDLEFIRE_GAME_BINARY, &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    bool started() const { return pid_ > 0; }
    const std::string& output() const { return text_; }

    // Reads until `needle` is in the output or `seconds` have passed.
    bool wait_for(const std::string& needle, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (text_.find(needle) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end || !read_some(100)) return text_.find(needle) != std::string::npos;
        }
        return true;
    }
    // The exit status, or -1 when it did not end within `seconds`.
    int wait_exit(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            read_some(50);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                while (read_some(0)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > end) return -1;
        }
    }
    void signal(int sig) { kill(pid_, sig); }

private:
    // False once the pipe is closed.
    bool read_some(int ms) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return true;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n > 0) text_.append(buf, static_cast<std::size_t>(n));
        return n != 0;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string text_;
};

bool has_line(const std::string& output, const std::string& line) {
    return output.find("idlefire: " + line + "\n") != std::string::npos;
}
bool has_text(const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Program, WithNoDisplayItRunsHeadlessAndPlaysNothing) {
    test_support::TempDir dir;
    Program p({"--data_dir=" + dir.path, "--play-for", "2", "--accept-terms", "--nickname", "화면없음"});
    ASSERT_TRUE(p.started());
    EXPECT_EQ(p.wait_exit(60), 0) << p.output();
    EXPECT_NE(p.output().find("no display"), std::string::npos) << p.output();
    EXPECT_NE(p.output().find("entered MainScene"), std::string::npos) << p.output();
    EXPECT_EQ(p.output().find("sound through"), std::string::npos) << p.output();  // headless: recorded only
}

TEST(Program, SigtermDuringAHeadlessRunUploadsAndExitsCleanly) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    Program p({"--headless", "--data_dir=" + w.data, "--server_address=" + w.base(), "--accept-terms",
               "--nickname", "멈춤", "--seed=3"});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("playing in real time", 60)) << p.output();
    ASSERT_TRUE(p.wait_for(" s | STAGE", 10)) << p.output();  // the live progress line
    p.wait_for("never printed", 2);                              // a few kills in real time
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait_exit(30), 0) << p.output();
    EXPECT_NE(p.output().find("quitting: uploading the last state"), std::string::npos) << p.output();
    // The upload reached the server: the account's gold there is the gold of the run's summary.
    const std::string& out = p.output();
    std::size_t line = out.rfind("idlefire: STAGE ");
    ASSERT_NE(line, std::string::npos) << out;
    std::size_t at = out.find("| gold ", line) + 7;
    std::string gold = out.substr(at, out.find(' ', at) - at);
    EXPECT_NE(gold, "0");
    std::size_t pos = out.find("loading the account of ");
    ASSERT_NE(pos, std::string::npos);
    std::string gid = out.substr(pos + 23, out.find('\n', pos) - pos - 23);
    std::string stored;
    EXPECT_TRUE(w.srv->server().store().read(
        [&](server::Tx& tx) { stored = tx.load_values(*tx.find_account(gid))["gold"]; }));
    EXPECT_EQ(stored, gold);
}

TEST(GameProgram, HeadlessFirstStartPlaysAndQuitsAndTheNextStartRestoresTheAccount) {
    test_support::TempDir dir;
    ASSERT_FALSE(dir.path.empty());

    Program first_run({"--headless", "--data_dir=" + dir.path, "--accept-terms", "--nickname", "시험사수",
                       "--play-for", "30"});
    ASSERT_TRUE(first_run.started());
    EXPECT_EQ(first_run.wait_exit(120), 0) << first_run.output();
    const std::string& first = first_run.output();
    EXPECT_TRUE(has_line(first, "agreeing to the terms")) << first;
    EXPECT_TRUE(has_line(first, "creating the nickname \"시험사수\"")) << first;
    EXPECT_TRUE(
        has_line(first, "entered MainScene at STAGE 1-1 | step 1 | gold 0 | kills 0 | boss kills 0"))
        << first;
    EXPECT_TRUE(has_text(first, "idlefire: played 30.0 s of game time in ")) << first;
    EXPECT_TRUE(has_line(first, "quitting: uploading the last state")) << first;

    // The built-in server's receipt key is the data folder's, private, and the same at the next
    // start: a purchase record kept unanswered is checked with the key that signed it.
    const std::string key_path = dir.path + "/receipt.key";
    struct stat key_stat {};
    ASSERT_EQ(::stat(key_path.c_str(), &key_stat), 0);
    EXPECT_EQ(key_stat.st_mode & 0777, 0600u);
    const std::string first_key = read_text(key_path);
    EXPECT_EQ(first_key.size(), 65u);

    Program second_run({"--headless", "--data_dir=" + dir.path, "--play-for", "1"});
    ASSERT_TRUE(second_run.started());
    EXPECT_EQ(second_run.wait_exit(120), 0) << second_run.output();
    EXPECT_EQ(read_text(key_path), first_key);
    const std::string& second = second_run.output();
    EXPECT_TRUE(has_text(second, ", nickname \"시험사수\"; asking the rank")) << second;
    EXPECT_FALSE(has_text(second, "agreeing to the terms")) << second;
    EXPECT_TRUE(has_text(second, "idlefire: entered MainScene at STAGE 1-1 | step 1 | gold "))
        << second;
    EXPECT_FALSE(has_text(second, "| gold 0 |")) << "the first start's gold came back\n"
                                                        << second;
}

TEST(GameProgram, HeadlessFirstStartWithoutTheTermsStopsAtTheTitle) {
    test_support::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    Program run({"--headless", "--data_dir=" + dir.path, "--nickname", "시험사수", "--play-for", "30"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.wait_exit(120), 2) << run.output();
    const std::string& ran = run.output();
    EXPECT_TRUE(has_line(ran, "first start: the terms need agreeing (--accept-terms)")) << ran;
    EXPECT_FALSE(has_text(ran, "entered MainScene")) << ran;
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
        Program run({"--headless", "--data_dir=" + dir.path, "--accept-terms", "--nickname", "자동사수",
                     "--seed=7", "--autoplay", "--play-for", "3600"});
        ASSERT_TRUE(run.started());
        EXPECT_EQ(run.wait_exit(120), 0) << run.output();
        const std::string& ran = run.output();
        // The run's speed is on the summary; the autoplay line stays free of wall-clock figures.
        EXPECT_TRUE(has_text(ran, "s of game time in ")) << ran;
        EXPECT_TRUE(has_text(ran, " game s a second)")) << ran;
        line = autoplay_line(ran);
        ASSERT_FALSE(line.empty()) << ran;
        // Past the first stages: step 101 is STAGE 3-1.
        auto step = std::stoi(line.substr(line.find("(step ") + 6));
        EXPECT_GT(step, 100) << line;
        EXPECT_FALSE(has_text(line, " 0 bought")) << line;
    }
    EXPECT_EQ(lines[0], lines[1]);
}
