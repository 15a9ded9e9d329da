#pragma once
// The whole text of the list file.

#include <cstddef>
#include <string>

namespace met::mdc {

// The list is held whole in memory; a file larger than this is not a list of meteor showers
// (today's list has 0.76 MB), and the limit keeps a device such as /dev/zero from filling
// the memory.
inline constexpr std::size_t max_list_bytes = std::size_t{64} << 20;

// Reads the whole file.
//
// Given:    file name
// Returned: its bytes
//
// Notes: a file that does not exist or cannot be read (a directory), and one larger than
// max_list_bytes, is a file_fault naming it; nothing is created.
std::string read_list(const std::string& file_name);

}  // namespace met::mdc
