#include "report/identity.hpp"

#include <optional>

namespace met::report {

std::vector<table_column> identity_columns() {
  return {
      {"code", "Code", "the shower's code in the published list", -1, -1},
      {"name", "Name", "the shower's name in the published list", -1, -1},
      {"status", "Status", "activity status in the published list", -1, -1},
      {"parent", "Parent", "parent body named by the published list", -1, -1},
  };
}

void append_identity(std::vector<table_value>& values, const shower_identity& id) {
  for (const std::string* text : {&id.code, &id.name, &id.status, &id.parent}) {
    if (text->empty()) {
      values.emplace_back(std::optional<double>());
    } else {
      values.emplace_back(*text);
    }
  }
}

}  // namespace met::report
