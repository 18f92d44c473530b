#pragma once
// The idlefire-server program as a child process on loopback: started with its arguments, its
// port read from the line it prints when it serves, its memory read from /proc, and ended by a
// signal. Its output goes to a file beside the database, so it never blocks on a full pipe.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { kill_hard(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts `binary` with `args` ("--port=0" picks a free port), its output to `log_path`; false
    // (with the reason) when it does not serve within 20 s.
    bool start(const std::string& binary, const std::vector<std::string>& args, const std::string& log_path,
               std::string& error) {
        log_path_ = log_path;
        std::vector<std::string> argv_text{binary};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        int rc = posix_spawn(&pid_, binary.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) {
            pid_ = -1;
            error = "cannot start " + binary;
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string log = read_log();
            std::size_t at = log.find("serving http://");
            if (at != std::string::npos) {
                std::size_t colon = log.find(':', at + 15);
                port_ = std::atoi(log.c_str() + colon + 1);
                if (port_ > 0) return true;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                error = "the server ended before serving: " + log;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        error = "the server did not serve within 20 s";
        kill_hard();
        return false;
    }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

    // kill -9, and the child reaped.
    void kill_hard() { end(SIGKILL); }
    // A stop signal; the exit status, or -1.
    int stop() { return end(SIGTERM); }

    // Resident memory in KiB now, and at its highest so far (0 when unknown).
    long rss_kib() const { return status_field("VmRSS:"); }
    long peak_rss_kib() const { return status_field("VmHWM:"); }

    std::string read_log() const {
        std::ifstream in(log_path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    int end(int sig) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    long status_field(const char* name) const {
        if (pid_ <= 0) return 0;
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + std::strlen(name));
        }
        return 0;
    }

    pid_t pid_ = -1;
    int port_ = 0;
    std::string log_path_;
};

}  // namespace test_support
