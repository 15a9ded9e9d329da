#include "mdc_import/import_list.hpp"

#include <vector>

#include "common/textio_messages.hpp"

namespace met::mdc {

namespace {

using shower_list::column;
using shower_list::column_name;
using shower_list::field_count_fault;
using shower_list::left_out_reason;
using shower_list::list_layout;
using shower_list::list_solution;
using shower_list::solution_verdict;

constexpr std::size_t reason_index(left_out_reason r) { return static_cast<std::size_t>(r); }

// A key of the list as one word of the skipped list: "-" when blank, and every byte that is
// not a printable character other than a blank as \xNN.
std::string word(std::string_view text) {
  if (text.empty()) return "-";
  return textio::hex_escaped(text, [](unsigned char c) { return c <= 0x20 || c >= 0x7f || c == '\\'; });
}

std::string keys(std::string_view lp, std::string_view iau, std::string_view adno, std::string_view code) {
  return word(lp) + " " + word(iau) + " " + word(adno) + " " + word(code);
}

std::string joined(const std::vector<column>& columns) {
  std::string out;
  for (const column c : columns) {
    if (!out.empty()) out += ',';
    out += column_name(c);
  }
  return out;
}

std::string at_line(const std::string& list_name, std::size_t line) {
  return list_name + ": line " + std::to_string(line) + ": ";
}

// The import of one list: what the reader hands over, turned into the sink's lines.
class list_import {
 public:
  list_import(const std::string& list_name, const shower_list::list_rules& rules, import_sink& sink)
      : list_name_(list_name), rules_(rules), sink_(sink) {}

  void solution(const list_solution& s, const list_layout& layout) {
    const solution_verdict v = shower_list::judge_solution(s, rules_);
    for (const shower_list::unreadable_field& f : v.unreadable) {
      ++counts.faults;
      sink_.message(f.c == column::lp || f.c == column::iau || f.c == column::adno ? message_kind::not_an_integer
                                                                                     : message_kind::not_a_number,
                    at_line(list_name_, s.line) + "field " + std::to_string(layout.at(f.c).value_or(0)) + " (" +
                        std::string(column_name(f.c)) + "): \"" + textio::shown_text(f.text) + "\" is not " +
                        std::string(f.expected));
    }
    if (v.left_out) {
      ++counts.left_out[reason_index(*v.left_out)];
      sink_.skipped_line(keys(s.lp.text, s.iau.text, s.adno.text, s.code) + details(s, v) + "\n");
      return;
    }
    std::string line = std::string(s.iau.text) + " " + std::string(s.adno.text);
    for (std::size_t k = 0; k < s.values.size(); ++k) line += " " + std::string(v.value_text(s, k));
    line += " " + std::string(s.lp.text) + "\n";
    sink_.catalogue_line(line);
    ++counts.written;
    if (v.derived_e) {
      ++counts.e_derived;
      sink_.message(message_kind::e_derived, at_line(list_name_, s.line) + "e derived as 1 - q/a = " + v.derived_e->text +
                                                 " (q " + std::string(v.derived_e->q_text) + ", a " +
                                                 std::string(v.derived_e->a_text) + ")");
    }
  }

  // A line with the wrong number of fields: a fault, and a line of the skipped list with
  // what can be told of its keys.
  void wrong_field_count(const field_count_fault& f) {
    ++counts.faults;
    sink_.message(message_kind::wrong_field_count, at_line(list_name_, f.line) +
                                                       textio::counted(f.fields, "field", "fields") +
                                                       " where the list has " + std::to_string(f.expected));
    ++counts.left_out[reason_index(left_out_reason::unreadable)];
    sink_.skipped_line(keys(f.lp, f.iau, f.adno, f.code) + " fields=" + std::to_string(f.fields) + "\n");
  }

  import_counts counts;

 private:
  static std::string details(const list_solution& s, const solution_verdict& v) {
    std::string out;
    if (!v.unreadable.empty()) {
      std::vector<column> columns;
      for (const shower_list::unreadable_field& f : v.unreadable) columns.push_back(f.c);
      out += " unreadable=" + joined(columns);
    }
    if (!v.kept_by_status) out += " status=" + word(s.status.text);
    if (!v.missing.empty()) out += " missing=" + joined(v.missing);
    if (!v.uncertain.empty()) out += " uncertain=" + joined(v.uncertain);
    return out;
  }

  const std::string& list_name_;
  const shower_list::list_rules& rules_;
  import_sink& sink_;
};

}  // namespace

import_counts import_list(const std::string& list_name, std::string_view text, const shower_list::list_rules& rules,
                          import_sink& sink) {
  list_import import(list_name, rules, sink);
  const shower_list::list_extent extent = shower_list::read_list(
      text, {[&](const list_solution& s, const list_layout& layout) { import.solution(s, layout); },
             [&](const field_count_fault& f) { import.wrong_field_count(f); }});
  import.counts.lines_read = extent.lines;
  import.counts.has_list_layout = extent.has_list_layout;
  return import.counts;
}

std::string summary_line(const std::string& list_name, const import_counts& counts) {
  const auto reason = [&](left_out_reason r) { return std::to_string(counts.left_out[reason_index(r)]); };
  std::string line = list_name + ": " + textio::counted(counts.lines_read, "line", "lines") + " read, " +
                     textio::counted(counts.written, "solution", "solutions") + " written, " +
                     std::to_string(counts.left_out_total()) + " left out (" + reason(left_out_reason::missing) +
                     " missing value, " + reason(left_out_reason::uncertain) + " uncertain value, " +
                     reason(left_out_reason::status) + " status, " + reason(left_out_reason::unreadable) +
                     " unreadable)";
  if (counts.e_derived > 0) line += ", " + std::to_string(counts.e_derived) + " with e derived from q and a";
  return line;
}

}  // namespace met::mdc
