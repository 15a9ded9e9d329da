#include "shower_list/list_showers.hpp"

#include "common/run_stop.hpp"
#include "common/textio.hpp"
#include "common/textio_messages.hpp"

namespace met::shower_list {

namespace {

constexpr std::size_t reason_index(left_out_reason r) { return static_cast<std::size_t>(r); }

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

void add_detail(std::string& out, std::string_view detail) {
  if (!out.empty()) out += ' ';
  out += detail;
}

// The catalogue record of a usable solution: the values the catalogue loader reads from
// the line mdc-import writes, whose texts are the list's (or the derived e's shortest form,
// which reads back as the same double).
shower_record record_of(const list_solution& s, const solution_verdict& v) {
  shower_record r;
  r.iau = *s.iau.value;
  r.adno = *s.adno.value;
  r.ls = v.value(s, 0);
  r.ra = v.value(s, 1);
  r.dec = v.value(s, 2);
  r.vg = v.value(s, 3);
  for (std::size_t k = 0; k < r.orbit.size(); ++k) r.orbit[k] = v.value(s, 4 + k);
  r.trailing_int = *s.lp.value;
  return r;
}

}  // namespace

list_counts judge_list(std::string_view text, const list_rules& rules, const judged_handlers& handlers) {
  list_counts counts;
  const list_extent extent = read_list(
      text, {[&](const list_solution& s, const list_layout& layout) {
               const solution_verdict v = judge_solution(s, rules);
               counts.faults += v.unreadable.size();
               if (v.left_out) {
                 ++counts.left_out[reason_index(*v.left_out)];
               } else {
                 ++counts.written;
                 if (v.derived_e) ++counts.e_derived;
               }
               if (handlers.solution) handlers.solution(s, v, layout);
             },
             [&](const field_count_fault& f) {
               ++counts.faults;
               ++counts.left_out[reason_index(left_out_reason::unreadable)];
               if (handlers.wrong_field_count) handlers.wrong_field_count(f);
             }});
  counts.lines_read = extent.lines;
  counts.has_list_layout = extent.has_list_layout;
  return counts;
}

std::string unreadable_message(const std::string& list_name, std::size_t line, const list_layout& layout,
                               const unreadable_field& field) {
  return at_line(list_name, line) + "field " + std::to_string(layout.at(field.c).value_or(0)) + " (" +
         std::string(column_name(field.c)) + "): \"" + textio::shown_text(field.text) + "\" is not " +
         std::string(field.expected);
}

std::string field_count_message(const std::string& list_name, const field_count_fault& fault) {
  return at_line(list_name, fault.line) + textio::counted(fault.fields, "field", "fields") + " where the list has " +
         std::to_string(fault.expected);
}

std::string e_derived_message(const std::string& list_name, std::size_t line, const derived_eccentricity& e) {
  return at_line(list_name, line) + "e derived as 1 - q/a = " + e.text + " (q " + std::string(e.q_text) + ", a " +
         std::string(e.a_text) + ")";
}

std::string list_word(std::string_view text) {
  if (text.empty()) return "-";
  return textio::hex_escaped(text, [](unsigned char c) { return c <= 0x20 || c >= 0x7f || c == '\\'; });
}

std::string left_out_details(const list_solution& s, const solution_verdict& v) {
  std::string out;
  if (!v.unreadable.empty()) {
    std::vector<column> columns;
    for (const unreadable_field& f : v.unreadable) columns.push_back(f.c);
    add_detail(out, "unreadable=" + joined(columns));
  }
  if (!v.kept_by_status) add_detail(out, "status=" + list_word(s.status.text));
  if (!v.missing.empty()) add_detail(out, "missing=" + joined(v.missing));
  if (!v.uncertain.empty()) add_detail(out, "uncertain=" + joined(v.uncertain));
  return out;
}

std::string left_out_details(const field_count_fault& fault) { return "fields=" + std::to_string(fault.fields); }

std::string read_list_text(const std::string& file_name) {
  std::string text = textio::read_input_file(file_name);
  if (!has_list_layout(text)) {
    throw file_fault(textio::shown_name(file_name) + ": no line has the layout of the list of meteor showers (" +
                     std::to_string(positional_layout().fields) + " fields separated by '|')");
  }
  return text;
}

list_contents read_list_contents(const std::string& list_name, std::string_view text, const list_rules& rules,
                                 std::size_t kept_messages) {
  list_contents out{{}, {}, run_warnings(kept_messages)};
  const std::size_t source = out.faults.new_source();
  const auto fault = [&](std::size_t line, std::string message) {
    out.faults.add({source, static_cast<int>(line)}, std::move(message));
  };
  out.counts = judge_list(
      text, rules,
      {[&](const list_solution& s, const solution_verdict& v, const list_layout& layout) {
         for (const unreadable_field& f : v.unreadable) fault(s.line, unreadable_message(list_name, s.line, layout, f));
         listed_solution& l = out.solutions.emplace_back();
         l.line = s.line;
         l.lp = s.lp.value;
         l.iau = s.iau.value;
         l.adno = s.adno.value;
         l.code = s.code;
         l.name = s.name;
         l.activity = s.activity;
         l.status = s.status.text;
         l.parent = s.parent;
         l.left_out = v.left_out;
         if (v.left_out) {
           l.details = left_out_details(s, v);
         } else {
           l.record = record_of(s, v);
           if (v.derived_e) l.e_derived = e_derived_message(list_name, s.line, *v.derived_e);
         }
       },
       [&](const field_count_fault& f) {
         fault(f.line, field_count_message(list_name, f));
         listed_solution& l = out.solutions.emplace_back();
         l.line = f.line;
         l.lp = plain_int32(f.lp);
         l.iau = plain_int32(f.iau);
         l.adno = plain_int32(f.adno);
         l.code = f.code;
         l.left_out = left_out_reason::unreadable;
         l.details = left_out_details(f);
       }});
  return out;
}

list_contents read_list_file(const std::string& file_name, const list_rules& rules, std::size_t kept_messages) {
  const std::string text = read_list_text(file_name);
  return read_list_contents(textio::shown_name(file_name), text, rules, kept_messages);
}

}  // namespace met::shower_list
