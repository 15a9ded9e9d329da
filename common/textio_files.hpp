#pragma once
// The bounded read of an input file, output files whose every write and close is checked,
// the set of a run's outputs opened together, and standard output.

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace met::textio {

// The most an input file may hold: far beyond any catalogue (the complete published list of
// showers takes about 100 kB as a catalogue and 0.76 MB as the list; 64 MiB hold some
// 600,000 showers), and small enough that the file and what is read from it fit in memory.
inline constexpr std::size_t MAX_INPUT_BYTES = std::size_t{64} << 20;

// Reads a whole input file.
//
// Given:    file_name; max_bytes, the most it may hold
// Returned: its bytes
//
// Notes: read in blocks and never beyond max_bytes, so that a device that never ends
// (/dev/zero) is refused at the limit instead of filling the memory; a regular file's
// storage is taken once, at its size. A file that does not exist or cannot be read (a
// directory), a name holding a NUL byte, a file larger than max_bytes and one that does
// not fit in memory are a file_fault naming it. A file that standard error goes to (a
// regular file, 2>> name) is input_is_standard_error, so that no message is added to it.
// Nothing is created.
std::string read_input_file(const std::string& file_name, std::size_t max_bytes = MAX_INPUT_BYTES);

// Whether name leads to the regular file that standard error goes to.
bool is_standard_error(const std::string& name);

// An output file written from its start. Opening creates or truncates it (a failure is a
// file_fault naming the file); every write and the close are checked, and a failure (a full
// disk, /dev/full) is a file_fault naming the file. The destructor closes a file that was
// not closed, silently: it runs only when the run is already ending for another reason.
class output_file {
 public:
  explicit output_file(std::string file_name);
  // Standard output as an output file, named "standard output" in messages; close() flushes
  // it and leaves it open.
  static output_file standard_output();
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
  output_file(std::string file_name, std::FILE* f, bool owned = true)
      : file_name_(std::move(file_name)), f_(f), owned_(owned) {}

  std::string file_name_;
  std::FILE* f_ = nullptr;
  bool owned_ = true;  // closed with the file; false for standard output
};

// A file of a run and the part it plays there, in the words of the messages: "the
// catalogue", "the result table".
struct run_file {
  std::string role;
  std::string name;
};

// The output files of one run, opened together so that none destroys an input, standard
// output or another output, and none is emptied unless all of them can be written.
//
// Given:    inputs       the files the run reads (the parameter file, the catalogue, ...)
//           outputs      the files it writes, in the order of opening
//           stdout_role  what the run writes on standard output, in the words of the
//                        messages ("standard output", "the catalogue on standard output");
//                        empty when it writes nothing there
// Returned: the outputs, open and empty, in the order given
//
// Notes: every output is first opened without truncating it (created when it does not
// exist, also where a symbolic link points to a file that does not exist). These are
// clashes:
// - an output that is the same regular file as an input;
// - standard output, when the run writes there, that is the same regular file as an input;
// - two outputs, or an output and standard output when the run writes there, that are the
//   same regular file, pipe, socket, terminal or block device.
// The same file is recognised by its device and inode (a terminal and a block device by the
// device they stand for, /dev/tty by the controlling terminal it leads to), so other
// spellings, /dev/stdout, /dev/tty, symbolic links and hard links are caught. Other devices
// (/dev/null, /dev/full) never clash and may take any number of outputs. A clash or an output that cannot be opened is a file_fault naming the file (and,
// for a clash, both roles), after which every output is left as it was: files this call
// created are removed (the target of a symbolic link too, the link itself kept) and no
// existing file has been truncated. Only when all outputs are open and clear are the
// regular files among them emptied.
class run_outputs {
 public:
  run_outputs(std::span<const run_file> inputs, std::span<const run_file> outputs,
              std::string_view stdout_role = "standard output");
  run_outputs(std::initializer_list<run_file> inputs, std::initializer_list<run_file> outputs,
              std::string_view stdout_role = "standard output")
      : run_outputs(std::span<const run_file>(inputs.begin(), inputs.size()),
                    std::span<const run_file>(outputs.begin(), outputs.size()), stdout_role) {}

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
