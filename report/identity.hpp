#pragma once
// The name of a shower as the published list of all meteor showers gives it, for the
// reports and CSV files: shown beside the catalogue's IAU number and additional number when
// the run knows it, and left empty when it does not.

#include <string>
#include <vector>

#include "report/table_data.hpp"

namespace met::report {

struct shower_identity {
  std::string code;    // the list's three-letter code ("GEM"); empty when unknown
  std::string name;    // the shower's name ("Geminids")
  std::string status;  // the list's activity status of the solution
  std::string parent;  // the parent body the list names
};

// The four columns code, name, status and parent of a report's table (the script leaves
// out a column no shower has a value in).
std::vector<table_column> identity_columns();

// The four values of a shower in those columns, in that order; an empty text is written as
// a value that does not exist.
void append_identity(std::vector<table_value>& values, const shower_identity& id);

}  // namespace met::report
