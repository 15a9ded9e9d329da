#pragma once
// The frame of an HTML report: one self-contained file with its style sheet, its data and
// its script inline, and a content security policy that forbids every network access, so
// the file opens from disk in any current browser and fetches nothing. Text from input is
// escaped wherever it enters the page.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace met::report {

// A number for the report's data with a fixed count of decimals, the way the fixed-column
// tables print it (rounded from the exact binary value, ties to even); NaN and the
// infinities as the strings "NaN", "Infinity", "-Infinity"; nullopt (a value that does not
// exist) as null.
std::string json_fixed(std::optional<double> v, int decimals);

// A setting such as a tolerance: the shortest form of the number ("%g") and its unit.
std::string tolerance_text(double v, std::string_view unit);

// A run's settings as a list of labelled values (label and value are escaped).
std::string settings_list(const std::vector<std::pair<std::string, std::string>>& items);

// The notice at the top of the report of a run that a consistency check ended: how many
// showers the report holds and the check's message (escaped).
std::string incomplete_notice(std::size_t showers_done, const std::vector<std::string>& message);

// The table section of a report: a filter for the showers out of tolerance, a search by
// IAU number, the pager and the empty table that the script fills from the data; and the
// tooltip element of the charts.
std::string showers_table_section();

// The whole page: title (escaped), body markup, the report's data as JSON in a script
// element of type application/json with the id report-data, then the style sheet and the
// script of the reports.
std::string html_page(std::string_view title, std::string_view body, std::string_view data_json);

// The current date and time in UTC, "YYYY-MM-DD HH:MM:SS UTC".
std::string utc_timestamp();

}  // namespace met::report
