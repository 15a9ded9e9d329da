#include "shower_list/list_reader.hpp"

namespace met::shower_list {

namespace {

// A field's text without padding, or empty when the layout has no such field or the line
// is too short for it.
std::string_view field_at(const list_layout& layout, const std::vector<std::string_view>& fields, column c) {
  const std::optional<std::size_t> p = layout.at(c);
  return p && *p < fields.size() ? trimmed(fields[*p]) : std::string_view();
}

list_integer integer_at(const list_layout& layout, const std::vector<std::string_view>& fields, column c) {
  const std::string_view text = field_at(layout, fields, c);
  return {text, plain_int32(text)};
}

list_solution solution_of(std::size_t line_no, const list_layout& layout, const std::vector<std::string_view>& fields) {
  list_solution s;
  s.line = line_no;
  s.lp = integer_at(layout, fields, column::lp);
  s.iau = integer_at(layout, fields, column::iau);
  s.adno = integer_at(layout, fields, column::adno);
  s.code = field_at(layout, fields, column::code);
  s.name = field_at(layout, fields, column::name);
  s.activity = field_at(layout, fields, column::activity);
  s.status = integer_at(layout, fields, column::status);
  s.parent = field_at(layout, fields, column::parent);
  for (std::size_t k = 0; k < solution_columns.size(); ++k) {
    s.values[k] = judge_real(field_at(layout, fields, solution_columns[k]));
  }
  s.a = judge_real(field_at(layout, fields, column::a));
  return s;
}

// Walks the lines of a list: comments, blank lines and headings are taken here, and every
// other line goes to visit(line number, layout, fields). With first_only the walk ends at
// the first line that has the list's layout.
template <typename Visit>
list_extent walk_lines(std::string_view text, bool first_only, Visit&& visit) {
  list_extent extent;
  list_layout layout = positional_layout();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  std::vector<std::string_view> fields;                           // reused from line to line
  std::size_t start = 0;
  while (start < text.size() && !(first_only && extent.has_list_layout)) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++extent.lines;
    if (line.ends_with('\r')) line.remove_suffix(1);

    const bool comment = line.starts_with(':');
    if (const std::optional<list_layout> heading = heading_layout(comment ? line.substr(1) : line)) {
      layout = *heading;
      extent.has_list_layout = true;
      continue;
    }
    if (comment || trimmed(line).empty()) continue;
    split_fields(line, fields);
    if (fields.size() == layout.fields) extent.has_list_layout = true;
    visit(extent.lines, layout, fields);
  }
  return extent;
}

}  // namespace

list_extent read_list(std::string_view text, const list_handlers& handlers) {
  return walk_lines(text, false,
                    [&](std::size_t line_no, const list_layout& layout, const std::vector<std::string_view>& fields) {
                      if (fields.size() == layout.fields) {
                        if (handlers.solution) handlers.solution(solution_of(line_no, layout, fields), layout);
                        return;
                      }
                      if (!handlers.wrong_field_count) return;
                      handlers.wrong_field_count({line_no, fields.size(), layout.fields,
                                                  field_at(layout, fields, column::lp),
                                                  field_at(layout, fields, column::iau),
                                                  field_at(layout, fields, column::adno),
                                                  field_at(layout, fields, column::code)});
                    });
}

bool has_list_layout(std::string_view text) {
  return walk_lines(text, true, [](std::size_t, const list_layout&, const std::vector<std::string_view>&) {})
      .has_list_layout;
}

}  // namespace met::shower_list
