// CSV fields: quoting where a reader needs it, numbers that read back to the same double,
// and the records of both programs' CSV files.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "report/csv.hpp"
#include "elements/elements_report.hpp"
#include "radiants/radiants_report.hpp"

namespace met::report {
namespace {

// A comma, a double quote, a line feed or a carriage return each bring on the quotes. Inside them
// a double quote is doubled, while line breaks stay as they are.
TEST(CsvField, QuotedOnlyWhenItMustBe) {
  struct row {
    std::string in, out;
  };
  for (const row& r : std::vector<row>{{"plain", "plain"},
                                       {"", ""},
                                       {"a,b", "\"a,b\""},
                                       {"say \"hi\"", "\"say \"\"hi\"\"\""},
                                       {"two\nlines", "\"two\nlines\""},
                                       {"cr\rhere", "\"cr\rhere\""},
                                       {"semi;colon and blank", "semi;colon and blank"},
                                       {"'single'", "'single'"}}) {
    EXPECT_EQ(csv_field(r.in), r.out) << r.in;
  }
}

// Trailing zeros are dropped, so 1111 stays short, while 0.55 shows the 17 digits of its nearest
// double. The sign is kept on zero and infinity but not on NaN, so both NaNs give the same text.
TEST(CsvNumber, SeventeenSignificantDigitsAndNamedSpecials) {
  struct row {
    double v;
    std::string out;
  };
  for (const row& r : std::vector<row>{{0.55, "0.55000000000000004"},
                                       {1111.0, "1111"},
                                       {-9.3, "-9.3000000000000007"},
                                       {0.0, "0"},
                                       {-0.0, "-0"},
                                       {1e-5, "1.0000000000000001e-05"},
                                       {9.99e98, "9.9899999999999995e+98"},
                                       {std::numeric_limits<double>::quiet_NaN(), "nan"},
                                       {-std::numeric_limits<double>::quiet_NaN(), "nan"},
                                       {std::numeric_limits<double>::infinity(), "inf"},
                                       {-std::numeric_limits<double>::infinity(), "-inf"}}) {
    EXPECT_EQ(csv_number(r.v), r.out);
  }
}

TEST(CsvNumber, EveryFiniteDoubleReadsBackBitForBit) {
  std::mt19937_64 gen(20240611);
  // Random bit patterns hardly ever hit the ends of the range, so the smallest subnormal, the
  // smallest normal and the largest double are put in by hand, with neighbours of 1 and 0.1.
  std::vector<double> values = {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(), std::nextafter(1.0, 2.0),
                                std::nextafter(0.1, 0.0), 122.3, 306.7, 23.439291, 1.75347031435};
  for (int k = 0; k < 20000; ++k) {
    const double v = std::bit_cast<double>(gen());
    // About one pattern in 2048 has the exponent of an infinity or a NaN. These are left out,
    // because the text "nan" cannot bring back the bits of a particular NaN.
    if (std::isfinite(v)) values.push_back(v);
  }
  for (const double v : values) {
    const std::string s = csv_number(v);
    const double back = std::strtod(s.c_str(), nullptr);
    // Comparing bits also tells -0 from 0, which == would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << s;
    // Significant digits: those of the mantissa from its first non-zero digit on.
    const std::string mantissa = s.substr(0, s.find('e'));
    // Sign, leading zeros and decimal point do not count: in "0.55000000000000004" counting starts
    // at the first 5 and gives 17.
    const std::size_t first = mantissa.find_first_of("123456789");
    std::size_t digits = 0;
    for (std::size_t i = first; i < mantissa.size(); ++i) digits += mantissa[i] >= '0' && mantissa[i] <= '9';
    ASSERT_LE(digits, 17u) << s;
  }
}

TEST(CsvRecord, FieldsSeparatedByCommasEndingInALineFeed) {
  csv_record r;
  // Each call adds one field and returns the record, so calls can be chained. Eight fields give
  // seven commas, and a missing number leaves the same nothing between commas as empty().
  r.integer(-7).text("a,b").number(0.5).empty().flag(true).flag(false).number_or_empty(std::nullopt).number_or_empty(2.0);
  EXPECT_EQ(r.str(), "-7,\"a,b\",0.5,,1,0,,2\n");
  EXPECT_EQ(csv_record().empty().empty().str(), ",\n");
}

radiants_row radiants_fixture() {
  radiants_row r;
  r.line = 3;
  r.shower.iau = 7;
  r.shower.adno = 1;
  r.shower.ls = 359.5;
  r.shower.ra = 1.25;
  r.shower.dec = -9.5;
  r.shower.vg = 23.5;
  r.shower.orbit = orbit_elements{{0.5, 0.75, 273.25, 122.5, 7.75}};
  r.shower.trailing_int = 42;
  r.method = 'H';
  r.solution = 2;
  r.ls_pred = 0.5;
  r.ra_pred = 358.75;
  r.dec_pred = -10;
  r.vg_pred = 23.25;
  r.d_pred = 0.125;
  r.dls = 1;
  r.dra = -2.5;
  r.ddec = -0.5;
  r.dvg = -0.25;
  r.out_ls = true;
  r.out_ra = true;
  r.moid1 = 0.0625;
  r.moid2 = std::nullopt;  // no approach within 100 au
  r.methods[4][1] = {true, 0.5, 358.75, -10, 23.25, 0.125};
  r.methods[0][0] = {true, 1, 2, 3, 4, std::numeric_limits<double>::quiet_NaN()};
  return r;
}

TEST(RadiantsCsv, HeaderNamesEveryColumnOnce) {
  const std::string h = radiants_csv_header({'Q', 'B', 'W', 'A', 'H', 'P'});
  const std::string prefix =
            "line,iau,adno,code,name,status,parent,ls,ra,dec,vg,q,e,peri,node,incl,lp,method,solution,ls_pred,ra_pred,"
            "dec_pred,vg_pred,d_pred,dls,dra,ddec,dvg,dra_reduced,sep,out_ls,out_ra,out_dec,out_vg,moid1,moid2,Q1_ls,"
            "Q1_ra,Q1_dec,Q1_vg,Q1_d,Q2_ls,Q2_ra,Q2_dec,Q2_vg,Q2_d,B1_ls";
  EXPECT_EQ(h.substr(0, prefix.size()), prefix);
  EXPECT_NE(h.find(",P2_vg,P2_d\n"), std::string::npos);
  EXPECT_EQ(std::count(h.begin(), h.end(), ','), 36 + 60 - 1);
}

// The great-circle angle by the haversine formula, written apart from the report's own.
double haversine_deg(double ra1, double dec1, double ra2, double dec2) {
  const double r = 3.141592653589793 / 180;
  const double a = std::pow(std::sin((dec2 - dec1) * r / 2), 2) +
                   std::cos(dec1 * r) * std::cos(dec2 * r) * std::pow(std::sin((ra2 - ra1) * r / 2), 2);
  return 2 * std::asin(std::sqrt(a)) / r;
}

TEST(RadiantsCsv, RecordWithAndWithoutPrediction) {
  radiants_row r = radiants_fixture();
  const std::string empty5 = ",,,,,";
  // The separation of RA 1.25, DEC -9.5 and RA 358.75, DEC -10, checked apart below.
  std::string rec = radiants_csv_record(r);
  const std::string before = "-0.25,-2.5,";  // dvg, then dra_reduced: 357.5 the short way round
  const std::size_t at = rec.find(before);
  ASSERT_NE(at, std::string::npos);
  const std::size_t sep_end = rec.find(',', at + before.size());
  const double sep = std::strtod(rec.substr(at + before.size(), sep_end - at - before.size()).c_str(), nullptr);
  EXPECT_NEAR(sep, haversine_deg(1.25, -9.5, 358.75, -10), 1e-12);
  EXPECT_NEAR(sep, 2.514, 1e-3);
  rec.replace(at + before.size(), sep_end - at - before.size(), "SEP");
  EXPECT_EQ(rec,
            "3,7,1,,,,,359.5,1.25,-9.5,23.5,0.5,0.75,273.25,122.5,7.75,42,H,2,0.5,358.75,-10,23.25,0.125,1,-2.5,-0.5,"
            "-0.25,-2.5,SEP,1,1,0,0,0.0625,,"
            "1,2,3,4,nan" + empty5 +           // Q: solution 1 with a NaN change measure, no solution 2
            empty5 + empty5 + empty5 + empty5 + empty5 + empty5 +  // B, W, A
            empty5 + ",0.5,358.75,-10,23.25,0.125" +               // H: only solution 2
            empty5 + empty5 + "\n");

  // No method had a solution: the prediction, its measure, the deviations and the
  // separation are empty, the flags are still those of the deviation list.
  r.method = '-';
  r.solution = 0;
  r.methods = {};
  rec = radiants_csv_record(r);
  EXPECT_EQ(rec.substr(0, rec.find(",0.0625")),
            "3,7,1,,,,,359.5,1.25,-9.5,23.5,0.5,0.75,273.25,122.5,7.75,42,-,,,,,,,,,,,,,1,1,0,0");
}

// A shower whose name the run knows: code, name, status and parent body after adno, quoted
// where a reader needs it.
TEST(RadiantsCsv, NameOfTheShowerAfterItsNumbers) {
  radiants_row r = radiants_fixture();
  r.identity = {"GEM", "Geminids, \"the\" December shower", "1", "(3200) Phaethon"};
  const std::string rec = radiants_csv_record(r);
  EXPECT_EQ(rec.substr(0, rec.find(",359.5")),
            "3,7,1,GEM,\"Geminids, \"\"the\"\" December shower\",1,(3200) Phaethon");
  elements_row e;
  e.identity = r.identity;
  const std::string erec = elements_csv_record(e);
  EXPECT_EQ(erec.substr(0, erec.find(",0,0,0,0")),
            "0,0,0,GEM,\"Geminids, \"\"the\"\" December shower\",1,(3200) Phaethon");
}

TEST(ElementsCsv, HeaderAndRecord) {
  EXPECT_EQ(elements_csv_header(),
            "line,iau,adno,code,name,status,parent,ls,ra,dec,vg,q,e,peri,node,incl,lp,q_rec,e_rec,peri_rec,node_rec,"
            "incl_rec,dq,de,dperi,dnode,dincl,dperi_reduced,dnode_reduced,out_q,out_e,out_peri,out_node,out_incl\n");
  elements_row r;
  r.line = 1;
  r.shower.iau = 4;
  r.shower.adno = 0;
  r.shower.ls = 283.25;
  r.shower.ra = 230;
  r.shower.dec = 49.5;
  r.shower.vg = 41;
  r.shower.orbit = orbit_elements{{0.975, 0.75, 359.75, 283.25, 72.5}};
  r.computed = orbit_elements{{0.5, std::numeric_limits<double>::quiet_NaN(), 1.5, 283.25, 72.25}};
  r.diff = {-0.475, std::numeric_limits<double>::quiet_NaN(), -358.25, 0, -0.25};
  r.out = {true, false, true, false, false};
  // The argument of perihelion across 0/360: -358.25 as the deviation list compares it,
  // 1.75 the short way round.
  EXPECT_EQ(elements_csv_record(r),
            "1,4,0,,,,,283.25,230,49.5,41,0.97499999999999998,0.75,359.75,283.25,72.5,0,0.5,nan,1.5,283.25,72.25,"
            "-0.47499999999999998,nan,-358.25,0,-0.25,1.75,0,1,0,1,0,0\n");
}

}  // namespace
}  // namespace met::report
