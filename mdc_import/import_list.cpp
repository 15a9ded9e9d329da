#include "mdc_import/import_list.hpp"

#include "common/textio_messages.hpp"

namespace met::mdc {

namespace {

using shower_list::column;
using shower_list::field_count_fault;
using shower_list::list_layout;
using shower_list::list_solution;
using shower_list::list_word;
using shower_list::solution_verdict;

std::string keys(std::string_view lp, std::string_view iau, std::string_view adno, std::string_view code) {
  return list_word(lp) + " " + list_word(iau) + " " + list_word(adno) + " " + list_word(code);
}

// The import of one list: what the judged list hands over, turned into the sink's lines.
class list_import {
 public:
  list_import(const std::string& list_name, import_sink& sink) : list_name_(list_name), sink_(sink) {}

  void solution(const list_solution& s, const solution_verdict& v, const list_layout& layout) {
    for (const shower_list::unreadable_field& f : v.unreadable) {
      sink_.message(f.c == column::lp || f.c == column::iau || f.c == column::adno ? message_kind::not_an_integer
                                                                                     : message_kind::not_a_number,
                    shower_list::unreadable_message(list_name_, s.line, layout, f));
    }
    if (v.left_out) {
      sink_.skipped_line(keys(s.lp.text, s.iau.text, s.adno.text, s.code) + " " +
                         shower_list::left_out_details(s, v) + "\n");
      return;
    }
    std::string line = std::string(s.iau.text) + " " + std::string(s.adno.text);
    for (std::size_t k = 0; k < s.values.size(); ++k) line += " " + std::string(v.value_text(s, k));
    line += " " + std::string(s.lp.text) + "\n";
    sink_.catalogue_line(line);
    if (v.derived_e) {
      sink_.message(message_kind::e_derived, shower_list::e_derived_message(list_name_, s.line, *v.derived_e));
    }
  }

  // A line with the wrong number of fields: a fault, and a line of the skipped list with
  // what can be told of its keys.
  void wrong_field_count(const field_count_fault& f) {
    sink_.message(message_kind::wrong_field_count, shower_list::field_count_message(list_name_, f));
    sink_.skipped_line(keys(f.lp, f.iau, f.adno, f.code) + " " + shower_list::left_out_details(f) + "\n");
  }

 private:
  const std::string& list_name_;
  import_sink& sink_;
};

}  // namespace

import_counts import_list(const std::string& list_name, std::string_view text, const shower_list::list_rules& rules,
                          import_sink& sink) {
  list_import import(list_name, sink);
  return shower_list::judge_list(
      text, rules,
      {[&](const list_solution& s, const solution_verdict& v, const list_layout& layout) { import.solution(s, v, layout); },
       [&](const field_count_fault& f) { import.wrong_field_count(f); }});
}

std::string summary_line(const std::string& list_name, const import_counts& counts) {
  const auto reason = [&](shower_list::left_out_reason r) {
    return std::to_string(counts.left_out[static_cast<std::size_t>(r)]);
  };
  using shower_list::left_out_reason;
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
