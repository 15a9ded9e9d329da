#include "shower_list/list_layout.hpp"

#include <cctype>

#include "common/run_stop.hpp"
#include "common/textio.hpp"

namespace met::shower_list {

namespace {

struct column_names {
  column c;
  std::string_view name;                  // as the list's documentation writes it
  std::array<std::string_view, 4> known;  // spellings a heading may use, already folded
  bool required;                          // a heading must name it
};

// The used fields, their positions in the list without a heading are in positional_layout.
constexpr std::array<column_names, column_count> names{{
    {column::lp, "LP", {"lp"}, true},
    {column::iau, "IAUNo", {"iauno", "iau", "iaunumber"}, true},
    {column::adno, "AdNo", {"adno"}, true},
    {column::code, "Code", {"code"}, false},
    {column::name, "shower name", {"showername", "name"}, false},
    {column::activity, "activity", {"activity"}, false},
    {column::status, "s", {"s", "status"}, false},
    {column::lasun, "LaSun", {"lasun", "ls"}, true},
    {column::ra, "Ra", {"ra"}, true},
    {column::de, "De", {"de", "dec"}, true},
    {column::vg, "Vg", {"vg"}, true},
    {column::a, "a", {"a"}, false},
    {column::q, "q", {"q"}, true},
    {column::e, "e", {"e"}, true},
    {column::peri, "peri", {"peri", "argperi"}, true},
    {column::node, "node", {"node"}, true},
    {column::inc, "inc", {"inc", "incl", "i"}, true},
    {column::parent, "Parent body", {"parentbody", "parent"}, false},
}};

bool is_pad(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A heading's name folded for comparison: lower case, without blanks, dots and underscores,
// and without a trailing unit in parentheses or brackets.
std::string folded(std::string_view name) {
  name = trimmed(name);
  if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
    const char open = name.back() == ')' ? '(' : '[';
    const std::size_t p = name.rfind(open);
    if (p != std::string_view::npos && p > 0) name = name.substr(0, p);
  }
  std::string out;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '.' || c == '_') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The text alone read by the catalogue loader's reader as one item of the given kind; the
// characters are restricted first so that the reader cannot see separators, a repeat
// factor or a quoted value, and takes the whole text as one value.
template <typename T>
std::optional<T> read_whole(std::string_view text, std::string_view allowed) {
  if (text.empty() || text.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;
  textio::record_reader in("", std::string(text));
  T v{};
  try {
    in.read({&v});
  } catch (const file_fault&) {
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::string_view column_name(column c) { return names[static_cast<std::size_t>(c)].name; }

list_layout positional_layout() {
  list_layout layout;
  layout.fields = 26;
  constexpr std::array<std::size_t, column_count> at{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 22};
  for (std::size_t k = 0; k < column_count; ++k) layout.position[k] = at[k];
  return layout;
}

std::optional<list_layout> heading_layout(std::string_view line) {
  const std::vector<std::string_view> fields = split_fields(line);
  list_layout layout;
  layout.fields = fields.size();
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::string name = folded(fields[f]);
    for (const column_names& n : names) {
      std::optional<std::size_t>& slot = layout.position[static_cast<std::size_t>(n.c)];
      if (slot) continue;
      for (const std::string_view k : n.known) {
        if (!k.empty() && name == k) slot = f;
      }
    }
  }
  for (const column_names& n : names) {
    if (n.required && !layout.position[static_cast<std::size_t>(n.c)]) return std::nullopt;
  }
  return layout;
}

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  split_fields(line, fields);
  return fields;
}

void split_fields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    if (bar == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return;
    }
    fields.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string_view trimmed(std::string_view field) {
  while (!field.empty() && is_pad(field.front())) field.remove_prefix(1);
  while (!field.empty() && is_pad(field.back())) field.remove_suffix(1);
  return field;
}

list_value judge_real(std::string_view field) {
  list_value v;
  std::string_view text = trimmed(field);
  if (text.empty()) return v;
  bool parenthesized = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    parenthesized = true;
    text = trimmed(text.substr(1, text.size() - 2));
    if (text.empty()) return v;
  }
  const std::optional<double> number = read_whole<double>(text, "0123456789+-.eEdD");
  if (!number) {
    v.what = list_value::kind::unreadable;
    v.text = trimmed(field);
    return v;
  }
  v.what = parenthesized ? list_value::kind::uncertain : list_value::kind::number;
  v.text = text;
  v.value = *number;
  return v;
}

std::optional<std::int32_t> plain_int32(std::string_view text) {
  return read_whole<std::int32_t>(text, "0123456789+-");
}

}  // namespace met::shower_list
