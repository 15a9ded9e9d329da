#include "common/textio_files.hpp"

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/run_stop.hpp"
#include "common/textio_messages.hpp"

namespace met::textio {

output_file::output_file(std::string file_name) : file_name_(std::move(file_name)) {
  f_ = std::fopen(file_name_.c_str(), "wb");
  if (f_ == nullptr) {
    const int err = errno;
    throw file_fault(shown_name(file_name_) + ": cannot create" + reason(err));
  }
}

output_file::output_file(output_file&& other) noexcept
    : file_name_(std::move(other.file_name_)), f_(std::exchange(other.f_, nullptr)) {}

output_file::~output_file() {
  if (f_ != nullptr) std::fclose(f_);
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
  if (std::fclose(f) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) throw file_fault(shown_name(file_name_) + ": write failed" + reason(err));
}

// ---------------------------------------------------------------------------------------
// Opening a run's outputs together.

namespace {

// A regular file as the system knows it, whatever the name that led to it.
struct file_identity {
  dev_t dev;
  ino_t ino;
  bool operator==(const file_identity&) const = default;
};

std::optional<file_identity> regular_identity(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return file_identity{st.st_dev, st.st_ino};
}

std::optional<file_identity> identity_of_name(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return std::nullopt;
  return regular_identity(st);
}

std::optional<file_identity> identity_of_fd(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return regular_identity(st);
}

// An output opened for writing but not yet truncated.
struct opened_output {
  int fd = -1;
  bool created = false;  // did not exist before this run
  std::optional<file_identity> id;
};

// Opens an output for writing without truncating it, creating it when it does not exist.
opened_output open_untruncated(const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    throw file_fault(shown_name(name) + ": cannot create: a file name cannot hold a NUL byte");
  }
  opened_output out;
  constexpr int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  out.fd = ::open(name.c_str(), flags);
  if (out.fd < 0 && errno == ENOENT) {
    out.fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    out.created = out.fd >= 0;
    // EEXIST: a symbolic link whose target does not exist yet; the target is created as
    // fopen would create it, and is not this run's to remove.
    if (out.fd < 0 && errno == EEXIST) out.fd = ::open(name.c_str(), flags | O_CREAT, 0666);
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
    if (out.created) ::unlink(name.c_str());
    throw file_fault(shown_name(name) + ": cannot create" + reason(err));
  }
  out.id = identity_of_fd(out.fd);
  return out;
}

// "<file>: the <role> would overwrite the <other role>", with the other file's name when it
// is spelled differently.
[[noreturn]] void clash(const run_file& output, const std::string& other_role, const std::string& other_name) {
  std::string message = shown_name(output.name) + ": " + output.role + " would overwrite " + other_role;
  if (!other_name.empty() && other_name != output.name) message += " (" + shown_name(other_name) + ")";
  throw file_fault(message);
}

// The outputs opened so far; unless released, the destructor closes them and removes the
// ones it created, so that a run that cannot open all its outputs leaves every file as it
// was.
struct pending_outputs {
  std::vector<opened_output> opened;
  std::vector<std::string> names;
  bool released = false;
  ~pending_outputs() {
    if (released) return;
    for (std::size_t k = 0; k < opened.size(); ++k) {
      ::close(opened[k].fd);
      if (opened[k].created) ::unlink(names[k].c_str());
    }
  }
};

}  // namespace

run_outputs::run_outputs(std::span<const run_file> inputs, std::span<const run_file> outputs) {
  std::vector<std::optional<file_identity>> input_ids;
  for (const run_file& in : inputs) input_ids.push_back(identity_of_name(in.name));
  const std::optional<file_identity> stdout_id = identity_of_fd(STDOUT_FILENO);

  pending_outputs pending;
  for (const run_file& out : outputs) {
    pending.opened.push_back(open_untruncated(out.name));
    pending.names.push_back(out.name);
    const std::optional<file_identity>& id = pending.opened.back().id;
    if (!id) continue;  // a device, terminal or pipe
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      if (input_ids[k] == id) clash(out, inputs[k].role, inputs[k].name);
    }
    if (stdout_id == id) clash(out, "standard output", "");
    for (std::size_t k = 0; k + 1 < pending.opened.size(); ++k) {
      if (pending.opened[k].id == id) clash(out, outputs[k].role, outputs[k].name);
    }
  }

  // Every output is open and clear of the others: now they may be emptied.
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    opened_output& o = pending.opened[k];
    if (o.id && ::ftruncate(o.fd, 0) != 0) {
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
    pending.opened[k].created = false;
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
