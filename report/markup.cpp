/*
 * Two escapers, one for markup and one for JSON, that copy their input one UTF-8 sequence at a
 * time. Both take a length of 0 from utf8_sequence_length as the sign of an ill-formed byte,
 * replace that single byte and resume at the next one, so the scan always advances.
 */
#include "report/markup.hpp"

#include <cstdio>

#include "common/textio_messages.hpp"

namespace met::report {

namespace {

using textio::utf8_sequence_length;

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\t':
        case '\n': out += static_cast<char>(c); break;
        default:
          // Carriage return ends up here too, since only tab and line feed were let through above.
          if (c < 0x20 || c == 0x7F) {
            out += replacement;
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const std::size_t n = utf8_sequence_length(text, i);
    if (n == 0) {
      out += replacement;
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  const auto hex4 = [&out](unsigned v) {
    char buf[8];
    // Holds for values up to 0xFFFF: a backslash, "u", four digits and the terminator take 7 of
    // the 8 bytes.
    std::snprintf(buf, sizeof buf, "\\u%04x", v);
    out += buf;
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8_sequence_length(text, i);
    if (n == 0) {
      hex4(0xFFFD);
      ++i;
      continue;
    }
    const std::string_view seq = text.substr(i, n);
    i += n;
    // Past this branch the sequence is a single byte, so the switch below can treat c as a
    // complete ASCII character.
    if (n > 1) {
      // The line and paragraph separators end a line in older script parsers.
      if (seq == "\xE2\x80\xA8") {
        hex4(0x2028);
      } else if (seq == "\xE2\x80\xA9") {
        hex4(0x2029);
      } else {
        out += seq;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '<':
      case '>':
      case '&': hex4(c); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          hex4(c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace met::report
