#pragma once
// The frame of an HTML report: one self-contained file with its style sheet, its data and
// its script inline, and a content security policy that forbids every network access, so
// the file opens from disk in any current browser and fetches nothing. Text from input is
// escaped wherever it enters the page. The programs' reports are built on the one page
// skeleton below; each program supplies its settings, its own sections and its data.

#include <cstddef>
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

// A labelled value: a run setting, or a term of the glossary and its explanation.
using labelled_text = std::pair<std::string, std::string>;

// Everything a report page holds besides the shared style sheet and script.
struct report_page {
  std::string title;           // of the browser window (escaped)
  std::string heading;         // the page's heading (escaped)
  std::string catalogue_file;  // shown under the heading (escaped)
  std::size_t showers = 0;     // showers in the report
  // The message of the consistency check that ended the run, when one did: the page then
  // opens with a notice that the run is incomplete.
  std::optional<std::vector<std::string>> stop;
  std::vector<labelled_text> settings;  // the run's settings (escaped)
  std::string sections;                 // markup of the program's own sections, between the run and the table
  bool strong_filter = false;           // the table's filter offers the showers strong on the sky map
  // The table's heading, the choices of its filter besides "all" (value, label; empty: the
  // showers out of tolerance, and the strong ones when strong_filter is set) and the hint of
  // its search box. The script filters by the values the data's "filters" member names.
  std::string table_title = "Showers";
  std::string all_label = "all showers";
  std::vector<labelled_text> filters;
  std::string find_hint = "IAU number, code or name";
  std::string find_label = "find a shower by IAU number, code or name";  // read aloud for the search box
  std::vector<labelled_text> glossary;  // terms and explanations (escaped), after the table
  std::string data_json;                // the report's data (report/table_data.hpp)
};

// The settings of a run that both programs' reports state.
struct run_info {
  std::string catalogue_file;
  std::size_t catalogue_size = 0;          // showers in the catalogue
  std::optional<std::string> list_file;    // the published list that named the showers, when one did
  std::string date;                        // of the run, UTC
  std::string program;                     // program name and version
  std::optional<std::vector<std::string>> stop;  // message of the consistency check that ended the run
};

// The run_info of a run now: its catalogue, the catalogue's size and the list, the date
// now and "<program> <project version>".
run_info run_info_now(std::string_view program, const std::string& catalogue_file, std::size_t catalogue_size,
                      const std::optional<std::string>& list_file);

// The page of a run's report as far as both programs' pages agree: the window title
// "<kind> report: <catalogue>", the heading, the catalogue, the notice of an incomplete run,
// and the settings: the catalogue, the showers in it and in the report, the published list
// when the run was given one (its file and how many of the report's showers it names:
// listed), the program's own settings (tolerances), the date of the run and the program.
// Each program adds its sections, glossary and data.
report_page run_page(std::string_view kind, std::string_view heading, const run_info& info, std::size_t showers,
                     std::size_t listed, const std::vector<labelled_text>& own_settings);

// The whole page: heading, the notice of an incomplete run, the run's settings, the
// program's sections, the table of showers (filled by the script from the data), the
// glossary, then the data as JSON in a script element of type application/json with the id
// report-data, the style sheet and the script.
std::string html_page(const report_page& page);

// The current date and time in UTC, "YYYY-MM-DD HH:MM:SS UTC".
std::string utc_timestamp();

}  // namespace met::report
