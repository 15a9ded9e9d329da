#include "common/textio_files.hpp"

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>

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

void require_distinct(const output_file& a, const output_file& b) {
  if (a.f_ == nullptr || b.f_ == nullptr) return;
  struct stat sa {};
  struct stat sb {};
  if (fstat(fileno(a.f_), &sa) != 0 || fstat(fileno(b.f_), &sb) != 0) return;
  if (S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) {
    if (a.file_name_ == b.file_name_) throw file_fault(shown_name(a.file_name_) + ": named for two outputs");
    throw file_fault(shown_name(a.file_name_) + " and " + shown_name(b.file_name_) +
                     ": two outputs name the same file");
  }
}

void write_stdout(std::string_view text) {
  errno = 0;
  if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) || std::fflush(stdout) != 0) {
    const int err = errno;
    throw file_fault("standard output: write failed" + reason(err));
  }
}

}  // namespace met::textio
