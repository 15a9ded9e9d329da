/*
 * Reads the text of a meteor-shower list line by line and sorts its solution lines into catalogue
 * text for those that pass and a skipped list, with reasons, for those left out. A heading line
 * sets the layout by which the later lines are split into columns, starting from a positional
 * default. Each line with the right field count gets its own short-lived object, which judges
 * keys, status and values before it writes anything. All output, messages and counters gather in
 * one shared result, which the summary then puts into words.
 */
#include "mdc_import/import_list.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/textio_messages.hpp"
#include "mdc_import/list_layout.hpp"

namespace met::mdc {

namespace {

// |a| at or above this is the list's mark for an orbit whose semi-major axis is not known
// (999 au, given with e >= 1 in the list), never a semi-major axis to compute with.
constexpr double sentinel_a_au = 999.0;

// The enumerator's value is the index into left_out, so the two must keep the same order and size.
constexpr std::size_t reason_index(left_out_reason r) { return static_cast<std::size_t>(r); }

// A key of the list as one word of the skipped list: "-" when blank, and every byte that is
// not a printable character other than a blank as \xNN.
std::string word(std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  if (text.empty()) return "-";
  std::string out;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Escaping blanks keeps a key one word, and escaping the backslash keeps a literal \x20 in the
    // list distinct from an escaped blank: "a b" becomes a\x20b.
    if (c <= 0x20 || c >= 0x7f || c == '\\') {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// The shortest text that reads back as the same double.
std::string shortest(double v) {
  char buffer[64];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and ec
  // needs no test.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

std::string join(const std::vector<std::string_view>& names) {
  std::string out;
  for (const std::string_view n : names) {
    if (!out.empty()) out += ',';
    out += n;
  }
  return out;
}

// One line of the list with its layout's fields, and what the import makes of it.
class solution_line {
 public:
  // Most arguments are held by reference and must outlive the object. The number of fields must
  // already equal layout.fields, because field() indexes without a bounds check.
  solution_line(const std::string& list_name, std::size_t line_no, const list_layout& layout,
                const std::vector<std::string_view>& fields, const import_options& options, import_result& result)
      : list_name_(list_name), line_no_(line_no), layout_(layout), fields_(fields), options_(options),
        result_(result) {}

  // All three judgements run before the decision, so a line left out shows each reason found, not
  // just the first.
  void import() {
    judge_keys();
    judge_status();
    judge_values();
    if (unreadable_.empty() && kept_by_status_ && missing_.empty() && uncertain_.empty()) {
      write_solution();
      return;
    }
    // A line is counted once, under the first reason that applies in the order unreadable, status,
    // missing, uncertain. Uncertain is the default because it is the only reason remaining when
    // the other tests fail.
    left_out_reason why = left_out_reason::uncertain;
    if (!unreadable_.empty()) {
      why = left_out_reason::unreadable;
    } else if (!kept_by_status_) {
      why = left_out_reason::status;
    } else if (!missing_.empty()) {
      why = left_out_reason::missing;
    }
    ++result_.left_out[reason_index(why)];
    result_.skipped += keys() + details() + "\n";
  }

 private:
  // A column that the layout lacks reads as empty text, the same as a blank field.
  std::string_view field(column c) const {
    const std::optional<std::size_t> p = layout_.at(c);
    return p ? trimmed(fields_[*p]) : std::string_view();
  }
  std::size_t field_number(column c) const { return layout_.at(c).value_or(0); }

  // Faults count fields, not lines: two unreadable keys on one line add 2 to faults but only 1 to
  // left_out.
  void fault(column c, std::string_view text, const char* expected) {
    result_.messages.push_back(list_name_ + ": line " + std::to_string(line_no_) + ": field " +
                               std::to_string(field_number(c)) + " (" + std::string(column_name(c)) + "): \"" +
                               textio::shown_text(text) + "\" is not " + expected);
    ++result_.faults;
    unreadable_.push_back(column_name(c));
  }

  // The numbers parsed here are dropped; the check matters because write_solution copies the key
  // text unchanged into the catalogue.
  void judge_keys() {
    for (const column c : {column::lp, column::iau, column::adno}) {
      if (!plain_int32(field(c))) fault(c, field(c), "a 32-bit integer");
    }
  }

  // Without a status selection every line is kept. With one, a status that does not parse counts
  // as not selected and raises no fault.
  void judge_status() {
    if (!options_.statuses) return;
    const std::optional<std::int32_t> s = plain_int32(field(column::status));
    kept_by_status_ = s && std::find(options_.statuses->begin(), options_.statuses->end(), *s) !=
                               options_.statuses->end();
  }

  void judge_values() {
    for (std::size_t k = 0; k < solution_columns.size(); ++k) {
      const column c = solution_columns[k];
      values_[k] = judge_real(field(c));
      switch (values_[k].what) {
        case list_value::kind::number:
          break;
        case list_value::kind::blank:
          missing_.push_back(column_name(c));
          break;
        case list_value::kind::uncertain:
          if (!options_.accept_uncertain) uncertain_.push_back(column_name(c));
          break;
        case list_value::kind::unreadable:
          fault(c, values_[k].text, "a number");
          break;
      }
    }
    // Runs after the loop because it needs q already judged and takes e back out of the lists
    // filled there.
    if (options_.derive_e) derive_e();
  }

  // A value taken as given: a plain number, or an uncertain one when those are accepted.
  bool usable(const list_value& v) const {
    return v.what == list_value::kind::number || (v.what == list_value::kind::uncertain && options_.accept_uncertain);
  }

  // e = 1 - q/a for a missing e, when q and a are usable, a is not the list's mark for an
  // unknown semi-major axis, and the result is an eccentricity (finite, not negative).
  void derive_e() {
    // Positions within solution_columns; they must follow any change in its order.
    constexpr std::size_t q_at = 4, e_at = 5;
    list_value& e = values_[e_at];
    // An uncertain e that is not accepted may be replaced too, but an unreadable one stays a
    // fault.
    if (usable(e) || e.what == list_value::kind::unreadable) return;
    const list_value& q = values_[q_at];
    // An unusable a only prevents the derivation; it adds no fault here.
    const list_value a = judge_real(field(column::a));
    if (!usable(q) || !usable(a) || std::fabs(a.value) >= sentinel_a_au || a.value == 0.0) return;
    // With q = 0.5 and a = 2.5 this gives 0.8; a negative a gives a hyperbolic orbit, as q = 1 and
    // a = -2 give 1.5. With q = 2 and a = 1 the result is -1 and is refused.
    const double derived = 1.0 - q.value / a.value;
    if (!std::isfinite(derived) || derived < 0.0) return;
    derived_e_ = shortest(derived);
    e.what = list_value::kind::number;
    e.text = derived_e_;
    e.value = derived;
    derived_from_ = "(q " + std::string(q.text) + ", a " + std::string(a.text) + ")";
    // Without these removals import() would still leave the line out for its e.
    std::erase(missing_, column_name(column::e));
    std::erase(uncertain_, column_name(column::e));
  }

  // Values go out as text, not reformatted from the double, so no digits of the list change. A
  // derived e is counted and reported only here, hence not for a line left out for another reason.
  void write_solution() {
    std::string line = std::string(field(column::iau)) + " " + std::string(field(column::adno));
    for (const list_value& v : values_) line += " " + std::string(v.text);
    line += " " + std::string(field(column::lp)) + "\n";
    result_.catalogue += line;
    ++result_.written;
    if (!derived_e_.empty()) {
      ++result_.e_derived;
      result_.messages.push_back(list_name_ + ": line " + std::to_string(line_no_) + ": e derived as 1 - q/a = " +
                                 derived_e_ + " " + derived_from_);
    }
  }

  std::string keys() const {
    return word(field(column::lp)) + " " + word(field(column::iau)) + " " + word(field(column::adno)) + " " +
           word(field(column::code));
  }

  // Each part brings its own leading blank, so it can follow keys() directly.
  std::string details() const {
    std::string out;
    if (!unreadable_.empty()) out += " unreadable=" + join(unreadable_);
    if (!kept_by_status_) out += " status=" + word(field(column::status));
    if (!missing_.empty()) out += " missing=" + join(missing_);
    if (!uncertain_.empty()) out += " uncertain=" + join(uncertain_);
    return out;
  }

  const std::string& list_name_;
  std::size_t line_no_;
  const list_layout& layout_;
  const std::vector<std::string_view>& fields_;
  const import_options& options_;
  import_result& result_;

  std::array<list_value, 9> values_{};
  std::string derived_e_;     // e = 1 - q/a in its shortest form, when derived
  std::string derived_from_;  // "(q ..., a ...)" as the list gives them
  // Stays true when no status selection is given.
  bool kept_by_status_ = true;
  std::vector<std::string_view> unreadable_, missing_, uncertain_;
};

// A line with the wrong number of fields: a fault, and a line of the skipped list with what
// can be told of its keys.
void wrong_field_count(const std::string& list_name, std::size_t line_no, const list_layout& layout,
                       const std::vector<std::string_view>& fields, import_result& result) {
  result.messages.push_back(list_name + ": line " + std::to_string(line_no) + ": " + std::to_string(fields.size()) +
                            (fields.size() == 1 ? " field" : " fields") + " where the list has " +
                            std::to_string(layout.fields));
  ++result.faults;
  ++result.left_out[reason_index(left_out_reason::unreadable)];
  // Unlike field(), this must check the position against the fields present, since a short line
  // may end before the column.
  auto key = [&](column c) {
    const std::optional<std::size_t> p = layout.at(c);
    return word(p && *p < fields.size() ? trimmed(fields[*p]) : std::string_view());
  };
  result.skipped += key(column::lp) + " " + key(column::iau) + " " + key(column::adno) + " " + key(column::code) +
                    " fields=" + std::to_string(fields.size()) + "\n";
}

}  // namespace

import_result import_list(const std::string& list_name, std::string_view text, const import_options& options) {
  import_result result;
  list_layout layout = positional_layout();
  // Left in place, the mark would hide a ':' or a heading at the start of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  std::size_t line_no = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line feed is still read; start then passes the end of the text and the
    // loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_no;
    if (line.ends_with('\r')) line.remove_suffix(1);

    const bool comment = line.starts_with(':');
    // Tested before comments are skipped, because a heading may itself stand behind a ':'. A later
    // heading replaces the layout from there on.
    if (const std::optional<list_layout> heading = heading_layout(comment ? line.substr(1) : line)) {
      layout = *heading;
      result.has_list_layout = true;
      continue;
    }
    if (comment || trimmed(line).empty()) continue;

    const std::vector<std::string_view> fields = split_fields(line);
    if (fields.size() != layout.fields) {
      wrong_field_count(list_name, line_no, layout, fields, result);
      continue;
    }
    // One line with the expected field count is enough to set this, even if the solution is then
    // left out.
    result.has_list_layout = true;
    solution_line(list_name, line_no, layout, fields, options, result).import();
  }
  // Includes headings, comments and blank lines, so it can exceed written plus left out.
  result.lines_read = line_no;
  return result;
}

// The counts in brackets are lines by their deciding reason, so a line with several reasons
// appears under one.
std::string summary_line(const std::string& list_name, const import_result& result) {
  std::string line = list_name + ": " + std::to_string(result.lines_read) + " lines read, " +
                     std::to_string(result.written) + " solutions written, " +
                     std::to_string(result.left_out_total()) + " left out (" +
                     std::to_string(result.left_out[reason_index(left_out_reason::missing)]) + " missing value, " +
                     std::to_string(result.left_out[reason_index(left_out_reason::uncertain)]) +
                     " uncertain value, " + std::to_string(result.left_out[reason_index(left_out_reason::status)]) +
                     " status, " + std::to_string(result.left_out[reason_index(left_out_reason::unreadable)]) +
                     " unreadable)";
  if (result.e_derived > 0) line += ", " + std::to_string(result.e_derived) + " with e derived from q and a";
  return line;
}

}  // namespace met::mdc
