#pragma once
// Test-only helpers of the end-to-end tests: whole files in and out, scratch working
// directories, runs of the built programs, and comparisons of long texts.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace met::test_support {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A fresh empty working directory, removed with its contents at the end of the test (also
// when a test took away its permissions).
struct scratch_dir {
  explicit scratch_dir(const std::string& name)
      : path(fs::temp_directory_path() / ("met_test_" + name + "_" + std::to_string(::getpid()))) {
    remove();
    fs::create_directories(path);
  }
  ~scratch_dir() { remove(); }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  void remove() {
    std::error_code ec;
    if (fs::exists(path, ec)) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
      if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path, ec);
  }
  fs::path path;
};

enum class program { radiants, elements, mdc_import, parents };

inline std::string executable(program p) {
  switch (p) {
    case program::radiants: return MET_RADIANTS_EXE;
    case program::elements: return MET_ELEMENTS_EXE;
    case program::mdc_import: return MET_MDC_IMPORT_EXE;
    case program::parents: return MET_PARENTS_EXE;
  }
  return "";
}

inline std::string program_name(program p) {
  switch (p) {
    case program::radiants: return "radiants";
    case program::elements: return "elements";
    case program::mdc_import: return "mdc-import";
    case program::parents: return "parents";
  }
  return "";
}

struct run_result {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

struct run_options {
  std::string launcher;          // command put before the program, e.g. "taskset -c 0"
  bool stdout_to_dev_full = false;
};

// A word for the shell, between apostrophes.
inline std::string shell_quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Number of places where what stands in text, overlapping ones counted.
inline std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Number of line feeds in a text.
inline std::size_t count_lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The file beside a run's working directory dir that receives its standard output.
inline fs::path stdout_file(const fs::path& dir) { return dir.string() + ".stdout"; }

// Runs an executable in dir with the arguments given and nothing on standard input, killed
// after timeout_seconds so that a hang fails the test. Standard error goes to a file beside
// dir, not into it, and so does standard output (stdout_file) unless stdout_redirect sends it
// elsewhere (">/dev/full", ">&-", ">>" onto an earlier text in stdout_file, ">>name" onto a
// file in dir) or is "|": into a pipe, which cat empties into stdout_file. out is what
// stdout_file holds afterwards, empty when it was not used. launcher goes before the program
// in the same shell ("taskset -c 0", "ulimit -v 200000 &&"). stderr_redirect, when given,
// sends standard error elsewhere (">>name" onto a file in dir); err is then empty.
inline run_result run_executable(const std::string& exe, const fs::path& dir, const std::vector<std::string>& args,
                                 const std::string& launcher = "", const std::string& stdout_redirect = "",
                                 int timeout_seconds = 120, const std::string& stderr_redirect = "") {
  const fs::path out = stdout_file(dir);
  const fs::path err = dir.string() + ".stderr";
  const fs::path status_file = dir.string() + ".status";
  const bool pipe = stdout_redirect == "|";
  const std::string err_to = stderr_redirect.empty() ? "2>" + shell_quoted(err.string()) : "2" + stderr_redirect;
  std::string program = launcher + " timeout " + std::to_string(timeout_seconds) + " " + shell_quoted(exe);
  for (const std::string& a : args) program += " " + shell_quoted(a);
  program += " </dev/null";
  std::string command = "cd " + shell_quoted(dir.string()) + " && ";
  if (pipe) {
    command += "( " + program + " " + err_to + "; echo $? >" + shell_quoted(status_file.string()) +
               " ) | cat >" + shell_quoted(out.string());
  } else {
    command += program + " " + (stdout_redirect.empty() ? ">" + shell_quoted(out.string()) : stdout_redirect) + " " +
               err_to;
  }
  const int raw = std::system(command.c_str());
  run_result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (pipe) r.status = std::atoi(read_file(status_file).c_str());
  r.out = read_file(out);
  r.err = read_file(err);
  std::error_code ec;
  fs::remove(out, ec);
  fs::remove(err, ec);
  fs::remove(status_file, ec);
  return r;
}

// Runs a built program in dir with nothing on standard input, killed after two minutes so
// that a hang fails the test; its standard streams go to files beside dir, not into it.
inline run_result run(program p, const fs::path& dir, const run_options& options = {}) {
  return run_executable(executable(p), dir, {}, options.launcher, options.stdout_to_dev_full ? ">/dev/full" : "");
}

// Launcher that keeps a program on one CPU (the first this process may use), so that it
// computes on one thread.
inline std::string one_cpu_launcher() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cpu = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    while (cpu < CPU_SETSIZE - 1 && !CPU_ISSET(cpu, &set)) ++cpu;
  }
  return "taskset -c " + std::to_string(cpu);
}

// SHA-256 digest of a file in hexadecimal, as sha256sum prints it; empty when it fails.
inline std::string sha256_of(const fs::path& p) {
  const std::string command = "sha256sum '" + p.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char digest[65] = {};
  const std::size_t n = std::fread(digest, 1, 64, pipe);
  ::pclose(pipe);
  return n == 64 ? std::string(digest, 64) : "";
}

// Where two texts first differ, for the message of a failed comparison: the line number,
// both lines and both line counts. Empty when the texts are equal.
inline std::string first_difference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  std::istringstream a(actual), e(expected);
  std::string la, le;
  std::size_t line = 0;
  for (;;) {
    ++line;
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_e = static_cast<bool>(std::getline(e, le));
    if (!more_a && !more_e) break;
    if (!more_a || !more_e || la != le) {
      std::ostringstream m;
      m << "first difference at line " << line << "\n  actual:   " << (more_a ? "\"" + la + "\"" : "<end>")
        << "\n  expected: " << (more_e ? "\"" + le + "\"" : "<end>");
      return m.str();
    }
  }
  return "the texts differ only in their last line feed";
}

}  // namespace met::test_support
