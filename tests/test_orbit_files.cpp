// The real orbit files of examples/parents/ read whole: the counts, every body's whole name
// against the file's readable column, the format each is detected as, and known parents of
// showers pinned to the bit against the text of their lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bodies/designation.hpp"
#include "bodies/orbit_file.hpp"
#include "common/calendar.hpp"
#include "file_test_support.hpp"

namespace met::bodies {
namespace {

std::string example(const char* name) { return std::string(MET_SOURCE_DIR) + "/examples/parents/" + name; }

const body_record* find(const orbit_file_result& r, const std::string& designation) {
  for (const body_record& b : r.bodies) {
    if (b.designation == designation) return &b;
  }
  return nullptr;
}

// The lines of a file, without their line feeds.
std::vector<std::string> lines_of(const std::string& file) {
  const std::string text = test_support::read_file(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Every body's whole name is the file's readable column without its padding.
void expect_readable_names(const orbit_file_result& r, const std::string& file, std::size_t first, std::size_t last) {
  const std::vector<std::string> lines = lines_of(file);
  std::size_t differ = 0;
  for (const body_record& b : r.bodies) {
    std::string column = lines.at(b.line - 1).substr(first - 1, last - first + 1);
    column.erase(0, column.find_first_not_of(' '));
    column.erase(column.find_last_not_of(' ') + 1);
    if (full_name(b) != column && ++differ <= 5) ADD_FAILURE() << "line " << b.line << ": " << full_name(b);
  }
  EXPECT_EQ(0u, differ);
}

TEST(OrbitFiles, Comets) {
  const std::string file = example("CometEls.txt");
  const orbit_file_result r = read_orbit_file(file, std::nullopt);
  EXPECT_EQ(orbit_format::comet, r.format);
  EXPECT_EQ(1017u, r.lines);
  EXPECT_EQ(1017u, r.bodies.size());
  EXPECT_EQ(0u, r.passed_over + r.faults.count() + r.skipped.count());
  expect_readable_names(r, file, 103, 158);

  struct pinned {
    const char* designation;
    const char* name;
    std::size_t line;
    orbit_elements orbit;
    int year, month;
    double day;
  };
  // The numbers as the lines write them; the reader must give the same doubles.
  const pinned rows[] = {
      {"1P", "Halley", 498, {{0.571790, 0.967982, 112.3617, 59.4631, 162.1654}}, 2061, 8, 10.6690},
      {"2P", "Encke", 499, {{0.338794, 0.847251, 187.2807, 334.0181, 11.3473}}, 2027, 2, 10.2347},
      {"55P", "Tempel-Tuttle", 549, {{0.978166, 0.905341, 172.5350, 235.4091, 162.4923}}, 2031, 5, 24.4896},
      {"109P", "Swift-Tuttle", 600, {{0.964399, 0.963176, 153.2448, 139.8458, 112.9171}}, 1992, 12, 20.3501},
      {"18D-A", "Perrine-Mrkos", 515, {{1.59270, 0.58942, 238.179, 158.450, 17.663}}, 2024, 8, 29.065},
      {"73P-BT", "Schwassmann-Wachmann", 568, {{0.946804, 0.692655, 78.3928, 189.7920, 10.6073}}, 2028, 1, 21.8029},
      {"3I", "ATLAS", 1017, {{1.356498, 6.139781, 128.0064, 322.1542, 175.1129}}, 2025, 10, 29.4826},
  };
  for (const pinned& p : rows) {
    SCOPED_TRACE(p.designation);
    const body_record* b = find(r, p.designation);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(p.name, b->name);
    EXPECT_EQ(file, b->file);
    EXPECT_EQ(p.line, b->line);
    EXPECT_EQ(p.orbit, b->orbit);
    EXPECT_EQ(julian(p.year, p.month, p.day).jd, b->perihelion_jd);
  }
  EXPECT_EQ(2461084.5, find(r, "1P")->epoch_jd);             // 20260213
  EXPECT_EQ(2458000.5, find(r, "1I")->epoch_jd);             // 20170904
  EXPECT_FALSE(find(r, "C/2004 C1")->epoch_jd.has_value());  // no epoch on its line

  // Listed twice with different elements: both lines are bodies.
  std::size_t wierzchos = 0;
  for (const body_record& b : r.bodies) wierzchos += b.designation == "C/2024 E1";
  EXPECT_EQ(2u, wierzchos);
}

TEST(OrbitFiles, NearEarthAsteroids) {
  const std::string file = example("NEA.txt");
  const orbit_file_result r = read_orbit_file(file, std::nullopt);
  EXPECT_EQ(orbit_format::minor_planet, r.format);
  EXPECT_EQ(20060u, r.lines);
  EXPECT_EQ(20060u, r.bodies.size());
  EXPECT_EQ(0u, r.passed_over + r.faults.count() + r.skipped.count());
  expect_readable_names(r, file, 167, 194);

  struct pinned {
    const char* designation;
    const char* name;
    std::size_t line;
    double a, e, peri, node, incl, mean_anomaly;
  };
  const pinned rows[] = {
      {"(3200)", "Phaethon", 41, 1.2713460, 0.8898946, 322.18571, 265.21623, 22.26029, 359.31608},
      {"(155140)", "2005 UD", 636, 1.2747857, 0.8723434, 207.58839, 19.73418, 28.67271, 222.07293},
      {"(196256)", "2003 EH1", 879, 3.1242325, 0.6189804, 171.34829, 282.98102, 70.84014, 346.02539},
      {"(433)", "Eros", 1, 1.4581823, 0.2227385, 178.83549, 304.30424, 10.82858, 84.17190},
  };
  for (const pinned& p : rows) {
    SCOPED_TRACE(p.designation);
    const body_record* b = find(r, p.designation);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(p.name, b->name);
    EXPECT_EQ(p.line, b->line);
    EXPECT_EQ((orbit_elements{{p.a * (1.0 - p.e), p.e, p.peri, p.node, p.incl}}), b->orbit);
    EXPECT_EQ(p.a, b->semi_major_axis_au);
    EXPECT_EQ(p.mean_anomaly, b->mean_anomaly_deg);
    EXPECT_EQ(2458666.5, b->epoch_jd);  // K1972: 2019 July 2.0
  }
  EXPECT_NE(nullptr, find(r, "1979 XB"));  // unnumbered

  const orbit_file_result recent = read_orbit_file(example("NEA-parents-2025.txt"), std::nullopt);
  ASSERT_EQ(3u, recent.bodies.size());
  EXPECT_EQ("(3200)", recent.bodies[0].designation);
  EXPECT_EQ(1.2713952 * (1.0 - 0.8897185), recent.bodies[0].orbit[el::q]);
  EXPECT_EQ(2461000.5, recent.bodies[0].epoch_jd);  // K25BL: 2025 November 21.0
}

TEST(OrbitFiles, PlainList) {
  const orbit_file_result r = read_orbit_file(example("parents.txt"), std::nullopt);
  EXPECT_EQ(orbit_format::plain, r.format);
  EXPECT_EQ(0u, r.faults.count() + r.skipped.count());
  ASSERT_EQ(5u, r.bodies.size());
  const body_record* thatcher = find(r, "C/1861 G1 (Thatcher)");
  ASSERT_NE(nullptr, thatcher);
  EXPECT_EQ((orbit_elements{{0.9207, 0.9835, 213.4, 31.9, 79.8}}), thatcher->orbit);
  EXPECT_EQ("", thatcher->name);
  for (const char* d : {"C/1911 N1 (Kiess)", "C/1917 F1 (Mellish)", "C/1983 H1 (IRAS-Araki-Alcock)", "3D/Biela 1832"}) {
    EXPECT_NE(nullptr, find(r, d)) << d;
  }
}

}  // namespace
}  // namespace met::bodies
