#pragma once
// Test-only: an import of the published list with every line it makes collected in memory,
// for the tests and the fuzz target (mdc-import itself writes them as they come).

#include <string>
#include <string_view>
#include <vector>

#include "mdc_import/import_list.hpp"

namespace met::test_support {

struct collected_import : mdc::import_sink {
  std::string catalogue;
  std::string skipped;
  std::vector<std::string> messages;  // every message, of every kind, in order
  mdc::import_counts counts;

  void catalogue_line(std::string_view line) override { catalogue += line; }
  void skipped_line(std::string_view line) override { skipped += line; }
  void message(mdc::message_kind, const std::string& text) override { messages.push_back(text); }
};

inline collected_import import_text(const std::string& list_name, std::string_view text,
                                    const shower_list::list_rules& rules = {}) {
  collected_import c;
  c.counts = mdc::import_list(list_name, text, rules, c);
  return c;
}

}  // namespace met::test_support
