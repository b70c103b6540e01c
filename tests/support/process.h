#pragma once
// Runs the game's binary as a child process for end-to-end tests.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bbtest {

/// A finished run: exit code (or -signal), standard output and standard error.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Starts `program` (a path, or a name looked up on PATH) with `args`; its output goes to
/// files in `dir` (standard output to `stdoutFile` instead when given, such as /dev/full).
/// Returns the child's pid.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& dir, const std::filesystem::path& stdoutFile = {}) {
  const std::filesystem::path outPath = stdoutFile.empty() ? dir / "stdout.txt" : stdoutFile;
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(name.c_str(), argv.data());
    _exit(127);  // the shells' code for a program that could not be run
  }
  return pid;
}

/// Starts the game's binary with `args`, as SpawnProgram does.
inline pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& dir,
                   const std::filesystem::path& stdoutFile = {}) {
  return SpawnProgram(BB_BINARY, args, dir, stdoutFile);
}

inline RunResult Collect(pid_t pid, const std::filesystem::path& dir) {
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  r.out = ReadFile(dir / "stdout.txt");
  r.err = ReadFile(dir / "stderr.txt");
  return r;
}

/// Waits until the file holds `line` as a whole line, or until the child `pid` has ended or
/// `patience` has passed (false then). The child is not reaped, so Collect still can. The
/// default patience is far beyond any start-up, even a sanitizer build's on a busy machine.
inline bool WaitForLine(const std::filesystem::path& file, const std::string& line, pid_t pid,
                        std::chrono::seconds patience = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    // The child first, then the file: once it has ended, all it wrote is in the file.
    siginfo_t info{};
    const bool ended = waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    const std::string text = "\n" + ReadFile(file);
    if (text.find("\n" + line + "\n") != std::string::npos) return true;
    if (ended || std::chrono::steady_clock::now() >= deadline) return false;
    // A short nap: the kill should come soon after the line, but not at the cost of a core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline RunResult Run(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  return Collect(Spawn(args, dir), dir);
}

/// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-e2e-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bbtest
