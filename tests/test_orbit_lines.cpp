// The orbit-file readers on made lines and texts: a table of good and malformed lines of
// the three formats, the impossible elements, the detection of the format, the text as a
// whole (CR LF, tabs, a last line without a line feed, blank and comment lines, the header
// of MPCORB.DAT, the cap on kept messages) and the faults of whole files.

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "bodies/comet_line.hpp"
#include "bodies/element_check.hpp"
#include "bodies/minor_planet_line.hpp"
#include "bodies/orbit_file.hpp"
#include "bodies/plain_line.hpp"
#include "common/calendar.hpp"
#include "common/run_stop.hpp"
#include "file_test_support.hpp"

namespace met::bodies {
namespace {

// Lines of the real files: 1P/Halley from CometEls.txt, (3200) Phaethon from
// NEA-parents-2025.txt.
const std::string halley =
    "0001P         2061 08 10.6690  0.571790  0.967982  112.3617   59.4631  162.1654  20260213   5.5  3.2  "
    "1P/Halley                                                MPEC 2025-W75";
const std::string phaethon =
    "03200   14.38  0.15 K25BL 163.97510  322.30651  265.09557   22.31264  0.8897185  0.68751666   1.2713952  0 "
    "MPO980572  8762  43 1983-2026 0.68 M-v 3Ek MPCORBFIT  9803   (3200) Phaethon           20260303";
const std::string thatcher = "\"C/1861 G1 (Thatcher)\" 0.9207 0.9835 213.4 31.9 79.8";

// The line with the text at a column (1-based) put in place of what stood there.
std::string with(const std::string& line, std::size_t column, const std::string& text) {
  std::string out = line;
  out.replace(column - 1, text.size(), text);
  return out;
}

struct line_row {
  const char* what;
  orbit_format format;
  std::string line;
  std::string fault;  // empty: the line reads
};

TEST(OrbitLines, GoodAndMalformedLines) {
  using enum orbit_format;
  const line_row rows[] = {
      // comet format
      {"a real line", comet, halley, ""},
      {"cut after the inclination", comet, halley.substr(0, 79), ""},
      {"without the epoch", comet, with(halley, 82, "        "), ""},
      {"UTF-8 in the name", comet, with(halley, 103, "1P/H\xc3\xa1lley"), ""},
      {"a short line", comet, halley.substr(0, 60),
       "the line ends after column 60; a comet orbit needs columns 1-79 (up to the inclination)"},
      {"an empty line", comet, "", "the line ends after column 0; a comet orbit needs columns 1-79"},
      {"a blank q", comet, with(halley, 31, "         "), "columns 31-39 (q) are blank where a number belongs"},
      {"a letter in e", comet, with(halley, 42, "0.96798x"), "columns 42-49 (e): \"0.96798x\" is not a number"},
      {"two points in the node", comet, with(halley, 62, " 59.46.1"),
       "columns 62-69 (node): \" 59.46.1\" is not a number"},
      {"q shifted right by a column", comet, with(halley, 31, "  0.571790"),
       "column 40 holds \"0\" where a blank separates q and e (a field shifted by a column?)"},
      {"the inclination shifted left", comet, with(halley, 70, "162.1654 "),
       "column 70 holds \"1\" where a blank separates the node and the inclination"},
      {"a tab for a blank", comet, with(halley, 40, "\t"), "column 40 holds \"\\x09\" where a blank separates q and e"},
      {"a byte beyond ASCII in q", comet, with(halley, 33, "\xc3\xa9"),
       "columns 31-39 (q): \" 0\\xc3\\xa971790\" is not a number"},
      {"a carriage return inside", comet, with(halley, 45, "\r"),
       "columns 42-49 (e): \"0.9\\x0d7982\" is not a number"},
      {"an orbit type that is none", comet, with(halley, 5, "Q"),
       "columns 1-12 (designation): \"0001Q       \" is not a packed comet designation"},
      {"month 13", comet, with(halley, 20, "13"), "columns 20-21 (perihelion month): \"13\" is not a month (1-12)"},
      {"February 30", comet, with(halley, 20, "02 30.5000"),
       "columns 23-29 (perihelion day): \"30.5000\" is not a day of the month"},
      {"an epoch that is no date", comet, with(halley, 82, "20261301"),
       "columns 82-89 (epoch): \"20261301\" is not a date YYYYMMDD"},
      {"a name of another comet", comet, with(halley, 103, "2P/Encke "),
       "columns 103-158 (designation and name): \"2P/Encke\" does not begin with the designation 1P of columns 1-12"},
      {"an escape in the name", comet, with(halley, 103, "1P/Hal\x1b[2Jley"),
       "columns 103-158 (designation and name): \"1P/Hal\\x1b[2Jley\" holds a control character or bytes that are not "
       "UTF-8"},
      {"a byte that is not UTF-8 in the name", comet, with(halley, 103, "1P/Hal\xffley"), "holds a control character"},
      {"a header line", comet,
       "Num  Desig.      Year Mo Day      q         e        Peri.     Node      Incl.     Epoch     H     G   Name",
       "column 19 holds \"e\" where a blank separates the year and the month"},
      {"a comment line", comet, "# comets of 2026", "the line ends after column 16; a comet orbit needs columns 1-79"},
      {"a minor-planet line", comet, phaethon, "column 13 holds \"8\" where a blank separates"},

      // minor-planet format
      {"a real line", minor_planet, phaethon, ""},
      {"cut after a", minor_planet, phaethon.substr(0, 103), ""},
      {"without the readable designation", minor_planet, with(phaethon, 167, std::string(28, ' ')), ""},
      {"a short line", minor_planet, phaethon.substr(0, 100),
       "the line ends after column 100; a minor-planet orbit needs columns 1-103 (up to a)"},
      {"a blank a", minor_planet, with(phaethon, 93, std::string(11, ' ')),
       "columns 93-103 (a) are blank where a number belongs"},
      {"a letter in e", minor_planet, with(phaethon, 71, "0.88971x5"),
       "columns 71-79 (e): \"0.88971x5\" is not a number"},
      {"a blank mean anomaly", minor_planet, with(phaethon, 27, "         "), "columns 27-35 (mean anomaly) are blank"},
      {"e shifted right by a column", minor_planet, with(phaethon, 71, " 0.8897185"),
       "column 80 holds \"5\" where a blank separates e and the mean daily motion"},
      {"a shifted right by a column", minor_planet, with(phaethon, 93, "   1.2713952"),
       "column 104 holds \"2\" where a blank separates a and the uncertainty"},
      {"a tab in the node", minor_planet, with(phaethon, 49, "\t"), "columns 49-57 (node): \"\\x09"},
      {"a byte beyond ASCII in the inclination", minor_planet, with(phaethon, 62, "\xe2\x80\x93"),
       "columns 60-68 (inclination): \" 2\\xe2\\x80\\x931264\" is not a number"},
      {"a packed designation that is none", minor_planet, with(phaethon, 1, "0320!"),
       "columns 1-7 (packed designation): \"0320!  \" is not a packed minor-planet designation"},
      {"an epoch of day 35", minor_planet, with(phaethon, 21, "K25BZ"),
       "columns 21-25 (epoch): \"K25BZ\" is not a packed date"},
      {"the readable designation of another body", minor_planet, with(phaethon, 167, "  (3201) Phaethon"),
       "columns 167-194 (readable designation): \"(3201) Phaethon\" does not begin with the designation (3200) of "
       "columns 1-7"},
      {"a header line of MPCORB.DAT", minor_planet,
       "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e            n           a        "
       "Reference #Obs #Opp    Arc    rms  Perts   Computer",
       "columns 1-7 (packed designation): \"Des'n  \" is not a packed minor-planet designation"},
      {"a comet line", minor_planet, halley, "column 26 holds \"6\" where a blank separates the epoch and the mean"},

      // plain list
      {"a quoted name", plain, thatcher, ""},
      {"a word and a comment", plain, "Thatcher 0.9207 0.9835 213.4 31.9 79.8   # the Lyrids", ""},
      {"tabs", plain, "\tThatcher\t0.9207\t0.9835\t213.4\t31.9\t79.8\t", ""},
      {"exponents and signs", plain, "x 9.207e-1 +0.9835 2.134E2 31.9 79.8", ""},
      {"UTF-8 in the name", plain, "\"\xc5\xa0teins\" 2.0 0.15 250 55 10", ""},
      {"five fields", plain, "\"C/1861 G1\" 0.9207 0.9835 213.4 31.9",
       "5 fields where a plain orbit line has 6: name q e peri node incl"},
      {"seven fields", plain, thatcher + " 2400930.3899", "7 fields where a plain orbit line has 6"},
      {"an unquoted name with blanks", plain, "C/1861 G1 (Thatcher) 0.9207 0.9835 213.4 31.9 79.8",
       "8 fields where a plain orbit line has 6"},
      {"a name alone", plain, "Thatcher", "1 field where a plain orbit line has 6"},
      {"a decimal comma", plain, "Thatcher 0.9207 0,9835 213.4 31.9 79.8", "field 3 (e): \"0,9835\" is not a number"},
      {"nan", plain, "Thatcher 0.9207 0.9835 nan 31.9 79.8",
       "field 4 (argument of perihelion): \"nan\" is not a number"},
      {"beyond a double", plain, "Thatcher 0.9207 0.9835 213.4 1e999 79.8",
       "field 5 (node): \"1e999\" is not a number"},
      {"a Fortran exponent", plain, "Thatcher 0.9207 0.9835 213.4 31.9 7.98D1",
       "field 6 (inclination): \"7.98D1\" is not a number"},
      {"a quote never closed", plain, "  \"C/1861 G1 0.9207 0.9835 213.4 31.9 79.8",
       "the quote opened at column 3 is never closed"},
      {"text after the closing quote", plain, "\"C/1861 G1\"x 0.9207 0.9835 213.4 31.9 79.8",
       "column 12: \"x 0.9207 0.9835 213.4 31.9 79.8\" follows the closing quote without a blank"},
      {"an empty name", plain, "\"\" 0.9207 0.9835 213.4 31.9 79.8", "field 1 (name): the name is empty"},
      {"a NUL in the name", plain, std::string("Thatc\0her 0.9207 0.9835 213.4 31.9 79.8", 39),
       "field 1 (name): \"Thatc\\x00her\" holds a control character"},
      {"a byte beyond ASCII in q", plain, "Thatcher 0.92\xe9 0.9835 213.4 31.9 79.8",
       "field 2 (q): \"0.92\\xe9\" is not a number"},
      {"a comet line", plain, halley, "fields where a plain orbit line has 6"},
  };
  for (const line_row& r : rows) {
    SCOPED_TRACE(::testing::Message() << format_name(r.format) << ": " << r.what);
    const line_reading reading = read_orbit_line(r.format, r.line);
    if (r.fault.empty()) {
      EXPECT_TRUE(std::holds_alternative<body_record>(reading)) << std::get<line_fault>(reading).what;
    } else if (const line_fault* f = std::get_if<line_fault>(&reading)) {
      EXPECT_NE(std::string::npos, f->what.find(r.fault)) << f->what;
    } else {
      ADD_FAILURE() << "the line reads";
    }
  }
}

TEST(OrbitLines, WhatALineGives) {
  const body_record c = std::get<body_record>(read_comet_line(halley));
  EXPECT_EQ(orbit_format::comet, c.format);
  EXPECT_EQ("1P", c.designation);
  EXPECT_EQ("Halley", c.name);
  EXPECT_EQ((orbit_elements{{0.571790, 0.967982, 112.3617, 59.4631, 162.1654}}), c.orbit);
  EXPECT_EQ(julian(2061, 8, 10.6690).jd, c.perihelion_jd);
  EXPECT_EQ(2461084.5, c.epoch_jd);  // 2026 February 13.0
  EXPECT_FALSE(c.mean_anomaly_deg || c.semi_major_axis_au);
  const body_record bare = std::get<body_record>(read_comet_line(halley.substr(0, 79)));
  EXPECT_EQ("", bare.name);
  EXPECT_FALSE(bare.epoch_jd);

  const body_record m = std::get<body_record>(read_minor_planet_line(phaethon));
  EXPECT_EQ(orbit_format::minor_planet, m.format);
  EXPECT_EQ("(3200)", m.designation);
  EXPECT_EQ("Phaethon", m.name);
  EXPECT_EQ((orbit_elements{{1.2713952 * (1.0 - 0.8897185), 0.8897185, 322.30651, 265.09557, 22.31264}}), m.orbit);
  EXPECT_EQ(1.2713952, m.semi_major_axis_au);
  EXPECT_EQ(163.97510, m.mean_anomaly_deg);
  EXPECT_EQ(2461000.5, m.epoch_jd);  // 2025 November 21.0
  EXPECT_FALSE(m.perihelion_jd);

  const body_record p = std::get<body_record>(read_plain_line(thatcher));
  EXPECT_EQ(orbit_format::plain, p.format);
  EXPECT_EQ("C/1861 G1 (Thatcher)", p.designation);
  EXPECT_EQ("", p.name);
  EXPECT_EQ((orbit_elements{{0.9207, 0.9835, 213.4, 31.9, 79.8}}), p.orbit);
  EXPECT_FALSE(p.perihelion_jd || p.epoch_jd || p.mean_anomaly_deg || p.semi_major_axis_au);
}

TEST(OrbitLines, ImpossibleElements) {
  struct row {
    orbit_elements orbit;
    std::optional<double> a, mean_anomaly;
    const char* problems;  // empty: none
  };
  const row rows[] = {
      {{{0.9, 0.98, 213.4, 31.9, 79.8}}, {}, {}, ""},
      {{{0.9, 0.0, 0.0, 360.0, 180.0}}, {}, {}, ""},  // the ends of the ranges are taken
      {{{0.0, 0.98, 213.4, 31.9, 79.8}}, {}, {}, "q = 0 au is not above 0"},
      {{{-0.5, 0.98, 213.4, 31.9, 79.8}}, {}, {}, "q = -0.5 au is not above 0"},
      {{{0.9, -0.1, 213.4, 31.9, 79.8}}, {}, {}, "e = -0.1 is below 0"},
      {{{0.9, 0.98, 360.5, 31.9, 79.8}}, {}, {}, "argument of perihelion 360.5 deg lies outside 0..360"},
      {{{0.9, 0.98, 213.4, -0.1, 79.8}}, {}, {}, "node -0.1 deg lies outside 0..360"},
      {{{0.9, 0.98, 213.4, 31.9, 190.0}}, {}, {}, "inclination 190 deg lies outside 0..180"},
      {{{0.9, 0.5, 213.4, 31.9, 9.8}}, 1.8, 400.0, "mean anomaly 400 deg lies outside 0..360"},
      {{{1.2 * (1 - 1.3), 1.3, 213.4, 31.9, 9.8}},
       1.2,
       10.0,
       "a = 1.2 au and e = 1.3 give q = -0.36000000000000004 au, not above 0"},
      {{{0.0, 1.0, 213.4, 31.9, 9.8}}, 1.2, 10.0, "a = 1.2 au and e = 1 give q = 0 au, not above 0"},
      {{{-1.2 * (1 - 1.5), 1.5, 213.4, 31.9, 9.8}}, -1.2, 10.0, ""},  // a hyperbola written with a < 0
      {{{INFINITY, INFINITY, 213.4, 31.9, 79.8}}, {}, {}, "q = inf au is not finite; e = inf is not finite"},
      {{{-0.5, -0.1, 400.0, 31.9, 79.8}},
       {},
       {},
       "q = -0.5 au is not above 0; e = -0.1 is below 0; argument of perihelion 400 deg lies outside 0..360"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.problems);
    body_record b;
    b.orbit = r.orbit;
    b.semi_major_axis_au = r.a;
    b.mean_anomaly_deg = r.mean_anomaly;
    EXPECT_EQ(r.problems, element_problems(b));
  }
}

TEST(OrbitLines, FormatNames) {
  for (const orbit_format f : {orbit_format::comet, orbit_format::minor_planet, orbit_format::plain}) {
    EXPECT_EQ(f, format_by_name(format_name(f)));
  }
  EXPECT_EQ("minor-planet", format_name(orbit_format::minor_planet));
  for (const char* other : {"", "Comet", "minor_planet", "mpc", "plain "}) EXPECT_FALSE(format_by_name(other)) << other;
}

TEST(OrbitLines, Detection) {
  struct row {
    const char* what;
    std::string text;
    std::optional<orbit_format> format;
  };
  const std::string mpcorb_header =
      "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\nDes'n     H     G   Epoch     M\n" + std::string(160, '-') + "\n";
  const row rows[] = {
      {"comets", halley + "\n" + halley + "\n", orbit_format::comet},
      {"minor planets", phaethon + "\n", orbit_format::minor_planet},
      {"a plain list", "# parents\n\n" + thatcher + "\n", orbit_format::plain},
      {"MPCORB.DAT's header", mpcorb_header + phaethon + "\n", orbit_format::minor_planet},
      {"a faulty first line", with(halley, 31, "  x") + "\n" + halley + "\n", orbit_format::comet},
      {"comments and blank lines first", "# made by hand\n \t\n" + halley, orbit_format::comet},
      {"CR LF", phaethon + "\r\n", orbit_format::minor_planet},
      {"nothing", "", std::nullopt},
      {"blank lines and comments", "\n  \n# nothing here\n", std::nullopt},
      {"prose", "Orbits of comets\nand asteroids, in three formats.\n", std::nullopt},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.format, detect_format(r.text));
  }
}

TEST(OrbitLines, WholeTexts) {
  // CR LF lines, a tab line, blank lines, a faulty line, an impossible body and a last line
  // without a line feed; every line is accounted for.
  const std::string text = halley + "\r\n" + "\t \r\n" + with(halley, 42, "0.96x982") + "\n" + "\n" +
                           with(halley, 72, "190.1654") + "\n" + halley;
  const orbit_file_result r = read_orbit_text("c.txt", text, orbit_format::comet);
  EXPECT_EQ(6u, r.lines);
  ASSERT_EQ(2u, r.bodies.size());
  EXPECT_EQ(1u, r.bodies[0].line);
  EXPECT_EQ(6u, r.bodies[1].line);
  EXPECT_EQ("c.txt", r.bodies[1].file);
  EXPECT_EQ("Halley", r.bodies[0].name);  // the carriage return is not part of the line
  EXPECT_EQ(r.bodies[0].orbit, r.bodies[1].orbit);
  EXPECT_EQ(2u, r.passed_over);
  ASSERT_EQ(1u, r.faults.count());
  EXPECT_EQ("c.txt: line 3: columns 42-49 (e): \"0.96x982\" is not a number", r.faults.kept()[0]);
  ASSERT_EQ(1u, r.skipped.count());
  EXPECT_EQ("c.txt: line 5: 1P/Halley: inclination 190.1654 deg lies outside 0..180; the body is skipped",
            r.skipped.kept()[0]);

  // In every format: CR LF line ends, and a last line without a line feed.
  for (const auto& [format, line] :
       {std::pair{orbit_format::comet, halley}, std::pair{orbit_format::minor_planet, phaethon},
        std::pair{orbit_format::plain, thatcher}}) {
    SCOPED_TRACE(format_name(format));
    const orbit_file_result crlf = read_orbit_text("x.txt", line + "\r\n" + line, format);
    EXPECT_EQ(2u, crlf.lines);
    ASSERT_EQ(2u, crlf.bodies.size());
    EXPECT_EQ(crlf.bodies[0].designation, crlf.bodies[1].designation);
    EXPECT_EQ(crlf.bodies[0].name, crlf.bodies[1].name);
    EXPECT_EQ(0u, crlf.faults.count());
  }

  // A comment is a comment only in a plain list; a name with control bytes shows them escaped.
  const orbit_file_result c = read_orbit_text("c\x1b.txt", "# comets\n" + halley + "\n", orbit_format::comet);
  EXPECT_EQ(1u, c.bodies.size());
  ASSERT_EQ(1u, c.faults.count());
  EXPECT_EQ(
      "c\\x1b.txt: line 1: the line ends after column 8; a comet orbit needs columns 1-79 (up to the inclination)",
      c.faults.kept()[0]);
  const orbit_file_result p = read_orbit_text("p.txt", "# parents\n  # indented\n" + thatcher, orbit_format::plain);
  EXPECT_EQ(1u, p.bodies.size());
  EXPECT_EQ(2u, p.passed_over);
}

TEST(OrbitLines, HeaderOfMpcorb) {
  const std::string header = "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n" + std::string(40, '-') + "\n";
  const orbit_file_result r =
      read_orbit_text("MPCORB.DAT", header + "\n" + phaethon + "\n" + phaethon + "\n", orbit_format::minor_planet);
  EXPECT_EQ(2u, r.bodies.size());
  EXPECT_EQ(3u, r.passed_over);
  EXPECT_EQ(0u, r.faults.count());

  // A line of dashes after an orbit is no header's end: it and the line before are faults.
  const orbit_file_result late = read_orbit_text(
      "x.txt", phaethon + "\n" + "MINOR PLANET\n" + std::string(40, '-') + "\n" + phaethon, orbit_format::minor_planet);
  EXPECT_EQ(2u, late.bodies.size());
  EXPECT_EQ(2u, late.faults.count());
}

TEST(OrbitLines, MessagesAreCappedNotTheCounts) {
  // A file with a fault on every line keeps the first messages and counts all.
  std::string text;
  for (int k = 0; k < 5000; ++k) text += "garbage line\n" + with(phaethon, 71, "1.8897185") + "\n";
  const orbit_file_result r = read_orbit_text("bad.txt", text, orbit_format::minor_planet, 7);
  EXPECT_EQ(10000u, r.lines);
  EXPECT_EQ(5000u, r.faults.count());
  EXPECT_EQ(5000u, r.skipped.count());
  ASSERT_EQ(7u, r.faults.kept().size());
  ASSERT_EQ(7u, r.skipped.kept().size());
  EXPECT_EQ("bad.txt: line 13: the line ends after column 12; a minor-planet orbit needs columns 1-103 (up to a)",
            r.faults.kept()[6]);
  EXPECT_EQ(
      "bad.txt: line 2: (3200) Phaethon: a = 1.2713952 au and e = 1.8897185 give q = -1.1311838302512 au, "
      "not above 0; the body is skipped",
      r.skipped.kept()[0]);
  EXPECT_TRUE(r.bodies.empty());
}

TEST(OrbitLines, WholeFileFaults) {
  using test_support::scratch_dir;
  scratch_dir dir("orbit_files");
  const std::string missing = (dir.path / "missing.txt").string();
  const std::string prose = (dir.path / "README.md").string();
  const std::string big = (dir.path / "big.txt").string();
  test_support::write_file(prose, "Orbits of comets\n");
  test_support::write_file(big, "");
  std::filesystem::resize_file(big, (std::size_t{64} << 20) + 1);
  const std::string comets = (dir.path / "c.txt").string();
  test_support::write_file(comets, halley + "\n");

  struct row {
    std::string file;
    std::optional<orbit_format> format;
    std::string message;
  };
  const row rows[] = {
      {missing, std::nullopt, missing + ": cannot open: No such file or directory"},
      {dir.path.string(), std::nullopt, dir.path.string() + ": cannot read: not a regular file (a directory)"},
      {"/dev/null", orbit_format::plain, "/dev/null: cannot read: not a regular file"},
      {big, orbit_format::plain, big + ": too large: an input file may hold at most 64 MiB"},
      {prose, std::nullopt, prose + ": no line reads as an orbit of the comet, minor-planet or plain format"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    try {
      read_orbit_file(r.file, r.format);
      ADD_FAILURE() << "no file_fault";
    } catch (const file_fault& f) {
      EXPECT_EQ(r.message, f.what());
    }
  }
  // A format given by name is taken as it is: prose in the plain format is faults, not a fault
  // of the file; comets read by detection or by name alike.
  EXPECT_EQ(1u, read_orbit_file(prose, orbit_format::plain).faults.count());
  EXPECT_EQ(1u, read_orbit_file(comets, std::nullopt).bodies.size());
  EXPECT_EQ(1u, read_orbit_file(comets, orbit_format::comet).bodies.size());
  EXPECT_EQ(1u, read_orbit_file(comets, orbit_format::minor_planet).faults.count());
}

}  // namespace
}  // namespace met::bodies
