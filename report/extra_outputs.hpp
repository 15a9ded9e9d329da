#pragma once
// The outputs a run writes on request beside its classic files: a CSV file written shower
// by shower as the run goes, and an HTML report written from the collected showers when the
// run ends, completely or at a consistency check.

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/command_line.hpp"
#include "common/textio.hpp"

namespace met::report {

// File names given on the command line; an empty optional asks for no such output.
struct extra_request {
  std::optional<std::string> csv_file;
  std::optional<std::string> report_file;
};

// The options --csv FILE and --report FILE as a program's command line lists them.
std::vector<command_option> extra_options(std::string_view report_contents);

// The files the command line asks for. An empty file name is a usage_error with the
// program's usage.
extra_request requested_extras(const command_line& given, const command_interface& interface);

// The parts the two files play among a run's outputs, in the words of the messages.
inline constexpr std::string_view CSV_ROLE = "the CSV file";
inline constexpr std::string_view REPORT_ROLE = "the HTML report";

// Appends the files asked for to a run's outputs, the CSV file first, so that they are
// opened together with the others (textio::run_outputs).
void add_extra_outputs(std::vector<textio::run_file>& outputs, const extra_request& request);

// What one program writes: its CSV header and record, and its report.
template <typename Row, typename Info>
struct extra_format {
  std::string csv_header;
  std::string (*csv_record)(const Row&);
  std::string (*html)(const Info&, std::span<const Row>);
};

// The CSV file and the report of a run, written into files the run opened with its other
// outputs (nullptr for one not asked for); the run closes them after finish().
template <typename Row, typename Info>
class extra_outputs {
 public:
  // Writes the CSV header. info: the run's settings the report states.
  extra_outputs(textio::output_file* csv, textio::output_file* report, extra_format<Row, Info> format, Info info)
      : format_(std::move(format)), info_(std::move(info)), csv_(csv), report_(report) {
    if (csv_) csv_->write(format_.csv_header);
  }

  bool wanted() const { return csv_ != nullptr || report_ != nullptr; }

  bool wants_csv() const { return csv_ != nullptr; }
  bool wants_report() const { return report_ != nullptr; }

  // One shower, in catalogue order: its CSV record at once, the row kept for the report.
  void add(Row row) {
    if (csv_) csv_->write(format_.csv_record(row));
    if (report_) rows_.push_back(std::move(row));
  }

  // The same for a shower whose CSV record was formatted where it was computed.
  void add(std::string_view csv_record, std::optional<Row> row) {
    if (csv_) csv_->write(csv_record);
    if (report_ && row) rows_.push_back(std::move(*row));
  }

  // Writes the report of the showers added; stop: the message of the consistency check that
  // ended the run, when one did (the report then says the run is incomplete).
  void finish(std::optional<std::vector<std::string>> stop = std::nullopt) {
    if (!report_) return;
    info_.stop = std::move(stop);
    report_->write(format_.html(info_, rows_));
  }

 private:
  extra_format<Row, Info> format_;
  Info info_;
  textio::output_file* csv_;
  textio::output_file* report_;
  std::vector<Row> rows_;
};

}  // namespace met::report
