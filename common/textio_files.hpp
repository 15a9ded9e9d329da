#pragma once
// Output files whose every write and close is checked, and standard output.

#include <cstdio>
#include <string>
#include <string_view>

namespace met::textio {

// An output file written from its start. Opening creates or truncates it (a failure is a
// file_fault naming the file); every write and the close are checked, and a failure (a full
// disk, /dev/full) is a file_fault naming the file. The destructor closes a file that was
// not closed, silently: it runs only when the run is already ending for another reason.
class output_file {
 public:
  explicit output_file(std::string file_name);
  ~output_file();
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  void write(std::string_view text);
  void close();
  const std::string& file_name() const { return file_name_; }

 private:
  std::string file_name_;
  std::FILE* f_ = nullptr;
  friend void require_distinct(const output_file& a, const output_file& b);
};

// Two output files opened on one regular file would overwrite each other's lines: throws a
// file_fault naming both. A device such as /dev/null may be named twice.
void require_distinct(const output_file& a, const output_file& b);

// Writes to standard output and flushes at once, so that a failed write is seen where it
// happens; a failure is a file_fault naming standard output.
void write_stdout(std::string_view text);

}  // namespace met::textio
