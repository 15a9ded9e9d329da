#pragma once
// The writing of the outputs a run writes on request beside its classic files: a CSV file
// written shower by shower as the run goes, and an HTML report written from the collected
// showers when the run ends, completely or at a consistency check. Which files are asked for
// is the command line's business (common/extra_request.hpp).

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/textio.hpp"

namespace met::report {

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
