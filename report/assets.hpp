#pragma once
// The style sheet and the script shared by the HTML reports, built into the library from
// report/report.css and report/report.js.

#include <string_view>

namespace met::report {

std::string_view report_style();
std::string_view report_script();

}  // namespace met::report
