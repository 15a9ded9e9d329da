#include "common/textio_messages.hpp"

#include <cstring>

namespace met::textio {

std::string shown_name(const std::string& file_name) {
  return file_name.empty() ? std::string("(empty file name)") : file_name;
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
      static const char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (raw.size() > limit) out += "...";
  return out;
}

std::string reason(int err) { return err != 0 ? std::string(": ") + std::strerror(err) : std::string(); }

}  // namespace met::textio
