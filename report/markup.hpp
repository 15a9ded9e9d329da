#pragma once
// Text from input made safe where it enters a report: in HTML or SVG markup and in the
// JSON data inside a script element. Input is taken as UTF-8; bytes that do not form a
// well-formed sequence become U+FFFD, so the report is always valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace met::report {

// Text made safe for HTML and SVG, in element content and in quoted attribute values:
// & < > " ' become character references; every other control character but tab and line
// feed becomes U+FFFD, so no byte of input can open markup or end an attribute.
std::string escape_markup(std::string_view text);

// A JSON string literal that is also safe inside an HTML script element: besides the JSON
// escapes, < > & and the line separators U+2028, U+2029 are written as \u escapes, so no
// input can close the script element; ill-formed UTF-8 becomes U+FFFD.
std::string json_string(std::string_view text);

}  // namespace met::report
