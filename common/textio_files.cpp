#include "common/textio_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "common/run_stop.hpp"
#include "common/textio_messages.hpp"

namespace met::textio {

std::string read_input_file(const std::string& file_name, std::size_t max_bytes) {
  if (file_name.find('\0') != std::string::npos) {
    throw file_fault(shown_name(file_name) + ": cannot open: a file name cannot hold a NUL byte");
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file_name.c_str(), "rb"), &std::fclose);
  if (!f) {
    const int err = errno;
    throw file_fault(shown_name(file_name) + ": cannot open" + reason(err));
  }
  const auto too_large = [&] {
    return file_fault(shown_name(file_name) + ": too large: an input file may hold at most " +
                      std::to_string(max_bytes >> 20) + " MiB");
  };
  struct stat st {};
  const bool known = ::fstat(::fileno(f.get()), &st) == 0;
  struct stat err {};
  if (known && S_ISREG(st.st_mode) && ::fstat(STDERR_FILENO, &err) == 0 && S_ISREG(err.st_mode) &&
      err.st_dev == st.st_dev && err.st_ino == st.st_ino) {
    throw input_is_standard_error(shown_name(file_name) + ": standard error would overwrite this input");
  }
  std::string contents;
  try {
    if (known && S_ISREG(st.st_mode) && st.st_size > 0) {
      if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) throw too_large();
      contents.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
      if (got > max_bytes - contents.size()) throw too_large();
      if (contents.size() + got > contents.capacity()) {
        contents.reserve(std::min(max_bytes, std::max(2 * contents.capacity(), contents.size() + got)));
      }
      contents.append(buffer, got);
    }
  } catch (const std::bad_alloc&) {
    throw file_fault(shown_name(file_name) + ": not enough memory to read it");
  }
  if (std::ferror(f.get())) {
    const int err = errno;
    throw file_fault(shown_name(file_name) + ": cannot read" + reason(err));
  }
  return contents;
}

bool is_standard_error(const std::string& name) {
  struct stat st {};
  struct stat err {};
  return !name.empty() && name.find('\0') == std::string::npos && ::stat(name.c_str(), &st) == 0 &&
         S_ISREG(st.st_mode) && ::fstat(STDERR_FILENO, &err) == 0 && S_ISREG(err.st_mode) &&
         err.st_dev == st.st_dev && err.st_ino == st.st_ino;
}

output_file::output_file(std::string file_name) : file_name_(std::move(file_name)) {
  f_ = std::fopen(file_name_.c_str(), "wb");
  if (f_ == nullptr) {
    const int err = errno;
    throw file_fault(shown_name(file_name_) + ": cannot create" + reason(err));
  }
}

output_file output_file::standard_output() { return output_file("standard output", stdout, false); }

output_file::output_file(output_file&& other) noexcept
    : file_name_(std::move(other.file_name_)), f_(std::exchange(other.f_, nullptr)), owned_(other.owned_) {}

output_file::~output_file() {
  if (f_ != nullptr && owned_) std::fclose(f_);
}

void output_file::write(std::string_view text) {
  if (f_ == nullptr) throw std::logic_error("output_file: write after close: " + file_name_);
  if (text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) {
    const int err = errno;
    throw file_fault(shown_name(file_name_) + ": write failed" + reason(err));
  }
}

void output_file::close() {
  if (f_ == nullptr) return;
  std::FILE* f = f_;
  f_ = nullptr;
  errno = 0;
  bool failed = std::fflush(f) != 0;
  int err = errno;
  if (owned_ && std::fclose(f) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) throw file_fault(shown_name(file_name_) + ": write failed" + reason(err));
}

// ---------------------------------------------------------------------------------------
// Opening a run's outputs together.

namespace {

// Where the bytes written to a file go, as the system knows it, whatever the name that led
// there: a regular file, pipe or socket by its device and inode, a terminal or a block
// device by the device it stands for. Other devices (/dev/null, /dev/full) have none: any
// number of outputs may go there.
struct file_identity {
  enum class kind { regular, stream, device };  // stream: a pipe or a socket
  kind what;
  dev_t dev;
  ino_t ino;
  bool operator==(const file_identity&) const = default;
};

// The controlling terminal of this process as the device it is (its tty_nr in
// /proc/self/stat), or nothing when it has none or the system does not say.
std::optional<dev_t> controlling_terminal() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return std::nullopt;
  char text[1024];
  const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = '\0';
  // "pid (comm) state ppid pgrp session tty_nr ...": comm may hold anything, so the fields
  // are counted from its closing parenthesis.
  const char* p = std::strrchr(text, ')');
  if (p == nullptr) return std::nullopt;
  int ppid = 0, pgrp = 0, session = 0, tty_nr = 0;
  char state = 0;
  if (std::sscanf(p + 1, " %c %d %d %d %d", &state, &ppid, &pgrp, &session, &tty_nr) != 5 || tty_nr == 0) {
    return std::nullopt;
  }
  return static_cast<dev_t>(static_cast<unsigned>(tty_nr));
}

// The terminal device that an open terminal stands for. /dev/tty (and /dev/console) are
// devices of their own that lead to another terminal, the controlling one (the console):
// the kernel names that one (TIOCGDEV), or for /dev/tty the process's status does.
dev_t terminal_device(const struct stat& st, int fd) {
#ifdef TIOCGDEV
  unsigned int real = 0;
  if (::ioctl(fd, TIOCGDEV, &real) == 0 && real != 0) return static_cast<dev_t>(real);
#endif
  if (st.st_rdev == ::makedev(5, 0)) {
    if (const std::optional<dev_t> tty = controlling_terminal()) return *tty;
  }
  return st.st_rdev;
}

std::optional<file_identity> identity_of(const struct stat& st, int fd) {
  if (S_ISREG(st.st_mode)) return file_identity{file_identity::kind::regular, st.st_dev, st.st_ino};
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return file_identity{file_identity::kind::stream, st.st_dev, st.st_ino};
  if (S_ISBLK(st.st_mode)) return file_identity{file_identity::kind::device, st.st_rdev, 0};
  if (S_ISCHR(st.st_mode) && fd >= 0 && ::isatty(fd)) {
    return file_identity{file_identity::kind::device, terminal_device(st, fd), 0};
  }
  return std::nullopt;
}

// The regular file a name leads to; inputs clash only as regular files (reading a pipe or a
// terminal that an output writes to destroys nothing).
std::optional<file_identity> input_identity(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return identity_of(st, -1);
}

std::optional<file_identity> identity_of_fd(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return identity_of(st, fd);
}

// An output opened for writing but not yet truncated.
struct opened_output {
  int fd = -1;
  std::string created;  // the file this run created, to remove on failure; empty when none
  std::optional<file_identity> id;
};

// The file that a symbolic link leads to when that file does not exist, following a chain
// of links; nothing when name is not such a link.
std::optional<std::string> missing_link_target(const std::string& name) {
  std::string path = name;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT && hop > 0) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return std::nullopt;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    if (target.empty()) return std::nullopt;
    if (target[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) target.insert(0, path, 0, slash + 1);
    }
    path = std::move(target);
  }
  return std::nullopt;
}

// Opens an output for writing without truncating it, creating it when it does not exist.
opened_output open_untruncated(const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    throw file_fault(shown_name(name) + ": cannot create: a file name cannot hold a NUL byte");
  }
  opened_output out;
  constexpr int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  out.fd = ::open(name.c_str(), flags);
  if (out.fd < 0 && errno == ENOENT) {
    // The name is missing, or a symbolic link leads to a file that is missing: create that
    // file, and only if it is still missing, so that it is known to be this run's.
    const std::string target = missing_link_target(name).value_or(name);
    out.fd = ::open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (out.fd >= 0) {
      out.created = target;
    } else if (errno == EEXIST) {
      out.fd = ::open(name.c_str(), flags);  // created meanwhile by someone else
    }
  }
  if (out.fd >= 0 && out.fd <= STDERR_FILENO) {
    // A standard stream was closed when the program started: the output must not take its
    // place, or the lines meant for that stream would land in the file.
    const int moved = ::fcntl(out.fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int err = errno;
    ::close(out.fd);
    out.fd = moved;
    errno = err;
  }
  if (out.fd < 0) {
    const int err = errno;
    if (!out.created.empty()) ::unlink(out.created.c_str());
    throw file_fault(shown_name(name) + ": cannot create" + reason(err));
  }
  out.id = identity_of_fd(out.fd);
  return out;
}

// "<file>: <role> would overwrite <other role>", or "would go into the same pipe as" where
// the bytes would be mixed rather than overwritten, with the other file's name when it is
// spelled differently.
[[noreturn]] void clash(const std::string& name, std::string_view role, const file_identity& where,
                        std::string_view other_role, const std::string& other_name) {
  std::string message = shown_name(name) + ": " + std::string(role);
  switch (where.what) {
    case file_identity::kind::regular: message += " would overwrite "; break;
    case file_identity::kind::stream: message += " would go into the same pipe as "; break;
    case file_identity::kind::device: message += " would go to the same terminal or device as "; break;
  }
  message += other_role;
  if (!other_name.empty() && other_name != name) message += " (" + shown_name(other_name) + ")";
  throw file_fault(message);
}

// The outputs opened so far; unless released, the destructor closes them and removes the
// files it created, so that a run that cannot open all its outputs leaves every file as it
// was.
struct pending_outputs {
  std::vector<opened_output> opened;
  bool released = false;
  ~pending_outputs() {
    if (released) return;
    for (const opened_output& o : opened) {
      ::close(o.fd);
      if (!o.created.empty()) ::unlink(o.created.c_str());
    }
  }
};

}  // namespace

run_outputs::run_outputs(std::span<const run_file> inputs, std::span<const run_file> outputs,
                         std::string_view stdout_role) {
  std::vector<std::optional<file_identity>> input_ids;
  for (const run_file& in : inputs) input_ids.push_back(input_identity(in.name));
  const std::optional<file_identity> stdout_id =
      stdout_role.empty() ? std::nullopt : identity_of_fd(STDOUT_FILENO);
  if (stdout_id) {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (input_ids[k] == stdout_id) clash(inputs[k].name, stdout_role, *stdout_id, inputs[k].role, "");
    }
  }

  pending_outputs pending;
  for (const run_file& out : outputs) {
    pending.opened.push_back(open_untruncated(out.name));
    const std::optional<file_identity>& id = pending.opened.back().id;
    if (!id) continue;  // a device any number of outputs may share
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (input_ids[k] == id) clash(out.name, out.role, *id, inputs[k].role, inputs[k].name);
    }
    if (stdout_id == id) clash(out.name, out.role, *id, stdout_role, "");
    for (std::size_t k = 0; k + 1 < pending.opened.size(); ++k) {
      if (pending.opened[k].id == id) clash(out.name, out.role, *id, outputs[k].role, outputs[k].name);
    }
  }

  // Every output is open and clear of the others: now they may be emptied.
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    opened_output& o = pending.opened[k];
    if (o.id && o.id->what == file_identity::kind::regular && ::ftruncate(o.fd, 0) != 0) {
      const int err = errno;
      throw file_fault(shown_name(outputs[k].name) + ": cannot create" + reason(err));
    }
  }
  roles_.reserve(outputs.size());
  files_.reserve(outputs.size());
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    std::FILE* f = ::fdopen(pending.opened[k].fd, "wb");
    if (f == nullptr) {
      const int err = errno;
      throw file_fault(shown_name(outputs[k].name) + ": cannot create" + reason(err));
    }
    pending.opened[k].fd = -1;  // now closed with its stream
    pending.opened[k].created.clear();
    files_.push_back(output_file(outputs[k].name, f));
    roles_.push_back(outputs[k].role);
  }
  pending.released = true;
}

output_file* run_outputs::find(std::string_view role) {
  for (std::size_t k = 0; k < roles_.size(); ++k) {
    if (roles_[k] == role) return &files_[k];
  }
  return nullptr;
}

void run_outputs::close_all() {
  for (output_file& f : files_) f.close();
}

void write_stdout(std::string_view text) {
  errno = 0;
  if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) || std::fflush(stdout) != 0) {
    const int err = errno;
    throw file_fault("standard output: write failed" + reason(err));
  }
}

}  // namespace met::textio
