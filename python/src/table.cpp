#include "table.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace py = pybind11;

namespace met::python {

std::vector<std::string> column_names(const report::csv_record& header) {
  std::vector<std::string> names;
  for (const report::csv_value& v : header.values()) {
    const std::string* s = std::get_if<std::string>(&v);
    if (!s) throw std::logic_error("a header field that is not a text");
    names.push_back(*s);
  }
  return names;
}

std::vector<column_kind> column_kinds(const report::csv_record& specimen) {
  std::vector<column_kind> kinds;
  for (const report::csv_value& v : specimen.values()) {
    if (std::holds_alternative<std::int64_t>(v)) {
      kinds.push_back(column_kind::integer);
    } else if (std::holds_alternative<bool>(v)) {
      kinds.push_back(column_kind::flag);
    } else if (std::holds_alternative<std::string>(v)) {
      kinds.push_back(column_kind::text);
    } else {
      kinds.push_back(column_kind::number);
    }
  }
  return kinds;
}

table_store::table_store(std::vector<std::string> names, std::vector<column_kind> kinds, std::size_t rows,
                         std::size_t leading)
    : names_(std::move(names)),
      kinds_(std::move(kinds)),
      rows_(rows),
      leading_(leading),
      cells_(rows * names_.size()),
      texts_(rows),
      status_(rows) {
  if (kinds_.size() != names_.size()) throw std::logic_error("a kind for every column is needed");
}

void table_store::set_row(std::size_t k, std::span<const report::csv_value> fields, std::span<const std::size_t> pick) {
  const std::size_t width = names_.size();
  const std::size_t count = pick.empty() ? std::min(fields.size(), width) : pick.size();
  for (std::size_t j = 0; j < count; ++j) {
    cell& c = cells_[k * width + j];
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            c.k = empty;
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            c.k = integer;
            c.i = v;
          } else if constexpr (std::is_same_v<T, double>) {
            c.k = number;
            c.x = v;
          } else if constexpr (std::is_same_v<T, bool>) {
            c.k = flag;
            c.i = v ? 1 : 0;
          } else {
            c.k = text;
            c.text_index = static_cast<std::uint32_t>(texts_[k].size());
            texts_[k].push_back(v);
          }
        },
        fields[pick.empty() ? j : pick[j]]);
  }
}

void table_store::keep_rows(const std::vector<std::uint8_t>& keep) {
  if (keep.size() != rows_) throw std::logic_error("a flag for every row is needed");
  const std::size_t width = names_.size();
  std::size_t kept = 0;
  for (std::size_t k = 0; k < rows_; ++k) {
    if (!keep[k]) continue;
    if (kept != k) {
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(k * width), width,
                  cells_.begin() + static_cast<std::ptrdiff_t>(kept * width));
      texts_[kept] = std::move(texts_[k]);
      status_[kept] = std::move(status_[k]);
    }
    ++kept;
  }
  rows_ = kept;
  cells_.resize(kept * width);
  texts_.resize(kept);
  status_.resize(kept);
}

py::dict table_store::to_python() const {
  const std::size_t width = names_.size();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  py::list columns;
  for (std::size_t j = 0; j < width; ++j) {
    const auto at = [&](std::size_t k) -> const cell& { return cells_[k * width + j]; };
    bool any_empty = false;
    for (std::size_t k = 0; k < rows_; ++k) any_empty = any_empty || at(k).k == empty;
    const auto mask = [&]() -> py::object {
      if (j < leading_ && !any_empty) return py::none();
      py::array_t<bool> m(static_cast<py::ssize_t>(rows_));
      bool* out = m.mutable_data();
      for (std::size_t k = 0; k < rows_; ++k) out[k] = at(k).k == empty;
      return m;
    };

    switch (kinds_[j]) {
      case column_kind::text: {
        py::array values(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows_)});
        PyObject** out = static_cast<PyObject**>(values.mutable_data());
        for (std::size_t k = 0; k < rows_; ++k) {
          const cell& c = at(k);
          py::object o;
          switch (c.k) {
            case empty: o = py::none(); break;
            case integer: o = py::str(std::to_string(c.i)); break;
            case number: o = py::str(report::csv_number(c.x)); break;
            case flag: o = py::str(c.i != 0 ? "1" : "0"); break;
            case text: o = py::str(texts_[k][c.text_index]); break;
          }
          Py_XDECREF(out[k]);
          out[k] = o.release().ptr();
        }
        columns.append(py::make_tuple("text", values, py::none()));
        break;
      }
      case column_kind::number: {
        py::array_t<double> values(static_cast<py::ssize_t>(rows_));
        double* v = values.mutable_data();
        for (std::size_t k = 0; k < rows_; ++k) {
          const cell& c = at(k);
          v[k] = c.k == number ? c.x : (c.k == integer || c.k == flag) ? static_cast<double>(c.i) : nan;
        }
        columns.append(py::make_tuple("number", values, py::none()));
        break;
      }
      case column_kind::integer:
      case column_kind::flag: {
        const bool integers = kinds_[j] == column_kind::integer;
        std::vector<std::int64_t> v(rows_, 0);
        for (std::size_t k = 0; k < rows_; ++k) {
          const cell& c = at(k);
          if (c.k == integer || c.k == flag) v[k] = c.i;
          if (c.k == number || c.k == text) throw std::logic_error("a column of integers or flags holds " + names_[j]);
        }
        py::array values = py::array_t<std::int64_t>(static_cast<py::ssize_t>(rows_), v.data());
        if (!integers) values = values.attr("astype")("bool");
        columns.append(py::make_tuple(integers ? "integer" : "flag", values, mask()));
        break;
      }
    }
  }

  py::array status(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows_)});
  PyObject** out = static_cast<PyObject**>(status.mutable_data());
  for (std::size_t k = 0; k < rows_; ++k) {
    py::str s(status_[k]);
    Py_XDECREF(out[k]);
    out[k] = s.release().ptr();
  }

  py::dict d;
  d["names"] = py::cast(names_);
  d["columns"] = columns;
  d["status"] = status;
  return d;
}

}  // namespace met::python
