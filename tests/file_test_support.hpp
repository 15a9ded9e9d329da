#pragma once
// Test-only helpers of the end-to-end tests: whole files in and out, and scratch working
// directories.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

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

}  // namespace met::test_support
