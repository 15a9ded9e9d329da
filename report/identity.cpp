#include "report/identity.hpp"

#include <map>
#include <optional>
#include <tuple>

#include "common/textio_messages.hpp"

namespace met::report {

std::vector<shower_identity> join_identities(const shower_list::list_contents& list, const std::string& list_name,
                                             const std::string& catalogue_name, std::span<const shower_record> catalogue,
                                             run_warnings& warnings) {
  using key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;  // IAU, AdNo, LP
  std::map<key, const shower_list::listed_solution*> by_key;
  for (const shower_list::listed_solution& s : list.solutions) {
    if (s.iau && s.adno && s.lp) by_key.try_emplace(key{*s.iau, *s.adno, *s.lp}, &s);
  }
  std::vector<shower_identity> ids(catalogue.size());
  const std::size_t source = warnings.new_source();
  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    const shower_record& r = catalogue[k];
    const auto found = by_key.find(key{r.iau, r.adno, r.trailing_int});
    if (found == by_key.end()) {
      const int position = static_cast<int>(k + 1);
      warnings.add({source, position}, catalogue_name + ": record " + std::to_string(position) + " (IAU " +
                                           std::to_string(r.iau) + ", AdNo " + std::to_string(r.adno) + ", LP " +
                                           std::to_string(r.trailing_int) + ") is not in the list " + list_name +
                                           ": no solution there has its IAU, AdNo and LP");
      continue;
    }
    const shower_list::listed_solution& s = *found->second;
    ids[k] = {s.code, s.name, s.status, s.parent, true};
  }
  return ids;
}

std::vector<shower_identity> identities_from_list(const std::string& list_file, const std::string& catalogue_file,
                                                  std::span<const shower_record> catalogue, run_warnings& warnings) {
  // The list's faults name lines that cannot be joined; the records that would have
  // matched them are warned of, so that their messages are not kept.
  const shower_list::list_contents list = shower_list::read_list_file(list_file, {}, 0);
  return join_identities(list, textio::shown_name(list_file), textio::shown_name(catalogue_file), catalogue, warnings);
}

std::vector<table_column> leading_columns(int vg_mark) {
  return {
      {"line", "Line", "position in the catalogue", -1, -1},
      {"iau", "IAU", "IAU number", -1, -1},
      {"adno", "AdNo", "additional number", -1, -1},
      {"code", "Code", "the shower's code in the published list", -1, -1},
      {"name", "Name", "the shower's name in the published list", -1, -1},
      {"status", "Status", "activity status in the published list", -1, -1},
      {"parent", "Parent", "parent body named by the published list", -1, -1},
      {"ls", "LS", "catalogue solar longitude, deg", 3, -1},
      {"ra", "RA", "catalogue right ascension, deg", 3, -1},
      {"dec", "DEC", "catalogue declination, deg", 3, -1},
      {"vg", "Vg", "catalogue geocentric speed, km/s", 3, -1, vg_mark},
  };
}

std::vector<table_value> leading_values(std::int32_t line, const shower_record& s, const shower_identity& id) {
  std::vector<table_value> values{static_cast<long long>(line), static_cast<long long>(s.iau),
                                  static_cast<long long>(s.adno)};
  for (const std::string* text : {&id.code, &id.name, &id.status, &id.parent}) {
    if (text->empty()) {
      values.emplace_back(std::optional<double>());
    } else {
      values.emplace_back(*text);
    }
  }
  for (const double v : {s.ls, s.ra, s.dec, s.vg}) values.emplace_back(std::optional<double>(v));
  return values;
}

}  // namespace met::report
