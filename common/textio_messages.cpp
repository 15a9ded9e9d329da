#include "common/textio_messages.hpp"

#include <cstring>

namespace met::textio {

void append_hex_escape(std::string& out, unsigned char c) {
  static const char hex[] = "0123456789abcdef";
  out += "\\x";
  out += hex[c >> 4];
  out += hex[c & 15];
}

std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

namespace {

// Length of the well-formed UTF-8 sequence of a printable character at s[i], or 0: an
// ill-formed sequence, or a control character of the range U+0080..U+009F (encoded as
// 0xc2 0x80..0x9f).
std::size_t printable_utf8(std::string_view s, std::size_t i) {
  const std::size_t n = utf8_sequence_length(s, i);
  if (n == 2 && static_cast<unsigned char>(s[i]) == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0) return 0;
  return n;
}

}  // namespace

// Needs i < s.size(), since the lead byte is read unchecked.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xbf;  // the range of the second byte
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) lo = 0xa0;  // no overlong forms
    if (c == 0xed) hi = 0x9f;  // no surrogates
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) lo = 0x90;  // no overlong forms
    if (c == 0xf4) hi = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The length test must come first: it keeps the reads of the later bytes inside s.
  if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
  }
  return n;
}

std::string shown_name(const std::string& file_name) {
  if (file_name.empty()) return "(empty file name)";
  std::string out;
  for (std::size_t i = 0; i < file_name.size();) {
    const unsigned char c = static_cast<unsigned char>(file_name[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = c >= 0x80 ? printable_utf8(file_name, i) : 0; n > 0) {
      out.append(file_name, i, n);
      i += n;
    } else {
      append_hex_escape(out, c);
      ++i;
    }
  }
  return out;
}

std::string shown_text(std::string_view raw) {
  constexpr std::size_t limit = 40;
  std::string out;
  for (std::size_t i = 0; i < raw.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      append_hex_escape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (raw.size() > limit) out += "...";
  return out;
}

// strerror may reuse its buffer, so the text is copied at once.
std::string reason(int err) { return err != 0 ? std::string(": ") + std::strerror(err) : std::string(); }

}  // namespace met::textio
