#pragma once
// Output files whose every write and close is checked, the set of a run's outputs opened
// together, and standard output.

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace met::textio {

// An output file written from its start. Opening creates or truncates it (a failure is a
// file_fault naming the file); every write and the close are checked, and a failure (a full
// disk, /dev/full) is a file_fault naming the file. The destructor closes a file that was
// not closed, silently: it runs only when the run is already ending for another reason.
class output_file {
 public:
  explicit output_file(std::string file_name);
  ~output_file();
  output_file(output_file&& other) noexcept;
  output_file& operator=(output_file&&) = delete;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  void write(std::string_view text);
  void close();
  const std::string& file_name() const { return file_name_; }

 private:
  friend class run_outputs;
  output_file(std::string file_name, std::FILE* f) : file_name_(std::move(file_name)), f_(f) {}

  std::string file_name_;
  std::FILE* f_ = nullptr;
};

// A file of a run and the part it plays there, in the words of the messages: "the
// catalogue", "the result table".
struct run_file {
  std::string role;
  std::string name;
};

// The output files of one run, opened together so that none destroys an input or another
// output, and none is emptied unless all of them can be written.
//
// Given:    inputs   the files the run reads (the parameter file, the catalogue, ...)
//           outputs  the files it writes, in the order of opening
// Returned: the outputs, open and empty, in the order given
//
// Notes: every output is first opened without truncating it (created when it does not
// exist). An output that is the same regular file as an input, as standard output (when
// that is a regular file) or as another output is a clash: the same file is recognised by
// its device and inode, so other spellings, symbolic links and hard links are caught.
// Devices, terminals and pipes are never a clash (/dev/null may take several outputs). A
// clash or an output that cannot be opened is a file_fault naming the file (and, for a
// clash, both roles), after which every output is left as it was: files this call created
// are removed and no existing file has been truncated. Only when all outputs are open and
// clear are the regular files among them emptied.
class run_outputs {
 public:
  run_outputs(std::span<const run_file> inputs, std::span<const run_file> outputs);
  run_outputs(std::initializer_list<run_file> inputs, std::initializer_list<run_file> outputs)
      : run_outputs(std::span<const run_file>(inputs.begin(), inputs.size()),
                    std::span<const run_file>(outputs.begin(), outputs.size())) {}

  // The output given at position k, or the one of a role (nullptr when no output has it).
  output_file& operator[](std::size_t k) { return files_.at(k); }
  output_file* find(std::string_view role);
  std::size_t size() const { return files_.size(); }

  // Closes every output in the order given; the first failure is a file_fault, and the
  // outputs after it are then closed by their destructors.
  void close_all();

 private:
  std::vector<std::string> roles_;
  std::vector<output_file> files_;
};

// Writes to standard output and flushes at once, so that a failed write is seen where it
// happens; a failure is a file_fault naming standard output.
void write_stdout(std::string_view text);

}  // namespace met::textio
