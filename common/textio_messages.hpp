#pragma once
// Pieces of the one-line messages that the text units put into a file_fault: how a file
// name, a piece of the file's text and a system error are shown.

#include <cstddef>
#include <string>
#include <string_view>

namespace met::textio {

// Length of the well-formed UTF-8 sequence that starts at s[i] (1 for ASCII), or 0 when
// the bytes there are not one (a stray continuation byte, an overlong form, a surrogate, a
// value above U+10FFFF, a sequence cut short).
std::size_t utf8_sequence_length(std::string_view s, std::size_t i);

// The file as a message names it: control bytes (NUL, ESC, ...) and bytes that are not part
// of a printable UTF-8 character as \xNN, so that a name read from a file never cuts a
// message short or reaches the terminal raw; an empty name as "(empty file name)", which
// would otherwise leave the message headless.
std::string shown_name(const std::string& file_name);

// The text found at a bad value, fit for a one-line message: control and non-ASCII bytes
// as \xNN, a line end as \n, a quotation mark and a backslash preceded by a backslash, at
// most 40 characters followed by "..." when longer.
std::string shown_text(std::string_view raw);

// ": <system reason>" for a failed system call, or nothing when the system gave none.
std::string reason(int err);

// Appends the byte c as \xNN, two lower-case hexadecimal digits: the one form in which the
// messages, the programs' lines on standard error and the importer's lists show a byte that
// must not be written as it is.
void append_hex_escape(std::string& out, unsigned char c);

// The text with every byte for which escape(c) holds written as \xNN, the others as they are.
template <typename Escape>
std::string hex_escaped(std::string_view text, Escape escape) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (escape(c)) {
      append_hex_escape(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

// A count with its noun: "1 line", "2 lines", "0 lines".
std::string counted(std::size_t n, std::string_view one, std::string_view many);

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace met::textio
