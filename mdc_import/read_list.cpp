/*
 * Loads a file into one string, 64 KiB at a time and in binary mode so the bytes arrive unchanged,
 * and turns each failure into a file_fault that names the file.
 */
#include "mdc_import/read_list.hpp"

#include <cerrno>
#include <cstdio>

#include "common/run_stop.hpp"
#include "common/textio_messages.hpp"

namespace met::mdc {

std::string read_list(const std::string& file_name) {
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (f == nullptr) {
    // errno is copied at once, before building the message can change it.
    const int err = errno;
    throw file_fault(textio::shown_name(file_name) + ": cannot open" + textio::reason(err));
  }
  std::string contents;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Tested before the append, so contents never exceeds the limit; a file of exactly 64 MiB
    // still passes.
    if (contents.size() + got > max_list_bytes) {
      std::fclose(f);
      throw file_fault(textio::shown_name(file_name) + ": larger than " + std::to_string(max_list_bytes >> 20) +
                       " MiB: not a list of meteor showers");
    }
    contents.append(buffer, got);
  }
  if (std::ferror(f)) {
    const int err = errno;
    std::fclose(f);
    throw file_fault(textio::shown_name(file_name) + ": cannot read" + textio::reason(err));
  }
  std::fclose(f);
  return contents;
}

}  // namespace met::mdc
