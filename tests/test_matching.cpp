// The prediction of a body's two showers and its matching against known showers: W, A, H
// and P as the radiants program runs them, Q and B at the Earth's passage of each node, the
// node a candidate is fed through, the candidates' cut and order, and the ranks per shower
// among all bodies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "geometry/dcrit_criteria.hpp"
#include "geometry/geometry.hpp"
#include "matching/body_prediction.hpp"
#include "matching/shower_match.hpp"
#include "methods/methods.hpp"
#include "methods/prediction.hpp"

namespace met {
namespace {

const earth_window& window() {
  static const earth_window w = year_2000_window();
  return w;
}

// Orbits of well-known showers and parents (q au, e, arg, node, incl deg).
const orbit_elements HALLEY{{0.57179, 0.967982, 112.3617, 59.4631, 162.1654}};
const orbit_elements SWIFT_TUTTLE{{0.964399, 0.963176, 153.2448, 139.8458, 112.9171}};
const orbit_elements PHAETHON{{0.1402224, 0.8897185, 322.30651, 265.09557, 22.31264}};
const orbit_elements ENCKE{{0.338794, 0.847251, 187.2807, 334.0181, 11.3473}};

// Two partial records agree where either is present, to the bit.
template <std::size_t N>
void expect_same(const partial_record<N>& a, const partial_record<N>& b) {
  for (std::size_t k = 0; k < N; ++k) {
    ASSERT_EQ(a[k].has_value(), b[k].has_value()) << "position " << k;
    if (a[k]) EXPECT_EQ(std::bit_cast<std::uint64_t>(*a[k]), std::bit_cast<std::uint64_t>(*b[k])) << "position " << k;
  }
}

void expect_same(const method_solution& a, const method_solution& b) {
  ASSERT_EQ(a.change.has_value(), b.change.has_value());
  if (a.change) EXPECT_EQ(std::bit_cast<std::uint64_t>(*a.change), std::bit_cast<std::uint64_t>(*b.change));
  expect_same(a.radiant, b.radiant);
  expect_same(a.orbit, b.orbit);
}

TEST(BodyPrediction, WahpAsTheRadiantsProgramQAndBAtTheNodePassages) {
  for (const orbit_elements& orbit : {HALLEY, SWIFT_TUTTLE, PHAETHON, ENCKE}) {
    SCOPED_TRACE(::testing::Message() << "q " << orbit[el::q]);
    const body_prediction p = predict_body(orbit, window());
    ASSERT_FALSE(p.runs.stop);
    ASSERT_EQ(p.runs.completed, method_count);

    // The radiants program's run for the same orbit with some catalogue solar longitude: W,
    // A, H, P and the approaches do not depend on it.
    const double jd_ls = jd_of_solar_longitude(100.0);
    const method_runs r = run_methods(orbit, {jd_ls, jd_ls}, window());
    for (std::size_t m = 2; m < method_count; ++m) {
      SCOPED_TRACE(method_table[m].letter);
      expect_same(p.runs.results[m].after_perihelion, r.results[m].after_perihelion);
      expect_same(p.runs.results[m].before_perihelion, r.results[m].before_perihelion);
    }
    ASSERT_TRUE(p.runs.approaches.after_perihelion && r.approaches.after_perihelion);
    EXPECT_EQ(p.runs.approaches.after_perihelion->dist_au, r.approaches.after_perihelion->dist_au);
    EXPECT_EQ(p.runs.approaches.before_perihelion->dist_au, r.approaches.before_perihelion->dist_au);

    // Q and B: solution k from the method called at the date of node k.
    const node_dates d = node_passage_dates(orbit, window());
    EXPECT_EQ(p.dates.after_perihelion, d.after_perihelion);
    EXPECT_EQ(p.dates.before_perihelion, d.before_perihelion);
    expect_same(p.runs.results[0].after_perihelion, qmeth(d.after_perihelion, orbit).after_perihelion);
    expect_same(p.runs.results[0].before_perihelion, qmeth(d.before_perihelion, orbit).before_perihelion);
    expect_same(p.runs.results[1].after_perihelion, bmeth(d.after_perihelion, orbit).after_perihelion);
    expect_same(p.runs.results[1].before_perihelion, bmeth(d.before_perihelion, orbit).before_perihelion);

    // Each node's shower is the smallest change over the methods of that node alone.
    for (int k = 1; k <= 2; ++k) {
      const std::optional<prediction> c = choose_solution(p.runs.results, k);
      ASSERT_EQ(c.has_value(), p.node(k).has_value());
      if (c) {
        EXPECT_EQ(c->row, p.node(k)->row);
        EXPECT_EQ(c->ls, p.node(k)->ls);
        EXPECT_EQ(p.node(k)->solution, k);
      }
    }
  }
}

TEST(BodyPrediction, HalleysTwoShowersLieHalfAYearApart) {
  // The eta Aquariids (early May, LS about 45 deg) at the node after perihelion and the
  // Orionids (late October, LS about 208 deg) at the one before.
  const body_prediction p = predict_body(HALLEY, window());
  ASSERT_TRUE(p.node(1) && p.node(2));
  EXPECT_NEAR(p.node(1)->ls, 45.0, 3.0);
  EXPECT_NEAR(p.node(2)->ls, 209.0, 3.0);
  // Q and B take the Earth at its passage of the descending node (solution 1, since arg <=
  // 180 deg; longitude node + 180 = 239.5 deg, LS 59.5) on 2000 May 20, and of the ascending
  // node (LS 239.5) on November 21.
  EXPECT_NEAR(p.dates.after_perihelion, 2451684.5, 1.0);
  EXPECT_NEAR(p.dates.before_perihelion, 2451869.5, 1.0);
  EXPECT_LT(*p.moid(), 0.1);
}

TEST(BodyPrediction, AdjustedOrbitIsTheChosenMethodsOrbit) {
  const body_prediction p = predict_body(PHAETHON, window());
  for (int k = 1; k <= 2; ++k) {
    const prediction& c = p.node(k).value();
    const method_result& r = p.runs.results[c.row];
    const method_solution& s = k == 1 ? r.after_perihelion : r.before_perihelion;
    const orbit_elements o = adjusted_orbit(p, k);
    for (std::size_t j = 0; j < o.size(); ++j) EXPECT_EQ(o[j], s.orbit[j].value());
  }
}

// A shower at a body's predicted radiant of node k, with the given mean orbit.
shower_record shower_at(const body_prediction& p, int k, const orbit_elements& orbit, std::int32_t iau) {
  shower_record s;
  s.iau = iau;
  s.ls = p.node(k)->ls;
  s.ra = p.node(k)->ra;
  s.dec = p.node(k)->dec;
  s.vg = p.node(k)->vg;
  s.orbit = orbit;
  return s;
}

TEST(ShowerMatch, CandidatesByTheirDWithTheNodeNearestInSolarLongitude) {
  const body_prediction p = predict_body(HALLEY, window());
  orbit_elements near = HALLEY, farther = HALLEY, beyond = HALLEY;
  near[el::q] += 0.01;
  farther[el::q] += 0.1;
  beyond[el::q] += 0.3;
  const std::vector<shower_record> showers = {
      shower_at(p, 2, farther, 8),  // the Orionids' side
      shower_at(p, 1, near, 31),    // the eta Aquariids' side
      shower_at(p, 1, beyond, 99),  // too far in D
  };
  const std::vector<shower_match> m = match_body(HALLEY, p, showers, match_settings{});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].shower, 1u);  // the smaller D first
  EXPECT_EQ(m[0].node, 1);
  EXPECT_EQ(m[1].shower, 0u);
  EXPECT_EQ(m[1].node, 2);
  EXPECT_DOUBLE_EQ(m[0].d_sh, dcrit(HALLEY, near));
  EXPECT_EQ(m[0].d_d, dcrit_drummond(HALLEY, near));
  EXPECT_EQ(m[0].d_h, dcrit_jopek(HALLEY, near));
  EXPECT_EQ(m[0].d_sh_adjusted, dcrit(adjusted_orbit(p, 1), near));
  // The shower stands at the predicted radiant: no separation, no LS or Vg difference.
  EXPECT_NEAR(m[0].sep, 0.0, 1e-9);
  EXPECT_EQ(m[0].dls, 0.0);
  EXPECT_EQ(m[0].dvg, 0.0);
}

TEST(ShowerMatch, TheLimitIsIncludedAndTheCriterionDecides) {
  const body_prediction p = predict_body(PHAETHON, window());
  orbit_elements other = PHAETHON;  // another plane: D' counts the angle in half turns
  other[el::incl] = 30.0;
  const std::vector<shower_record> showers = {shower_at(p, 2, other, 4)};
  const double d_sh = dcrit(PHAETHON, other), d_d = dcrit_drummond(PHAETHON, other);
  ASSERT_GT(d_sh, d_d);

  match_settings at{d_sh, criterion::southworth_hawkins};
  EXPECT_EQ(match_body(PHAETHON, p, showers, at).size(), 1u);
  at.max_d = std::nextafter(d_sh, 0.0);
  EXPECT_TRUE(match_body(PHAETHON, p, showers, at).empty());

  // The same limit by Drummond's D', which is the smaller here, takes the shower.
  at.ranked_by = criterion::drummond;
  const std::vector<shower_match> by_d = match_body(PHAETHON, p, showers, at);
  ASSERT_EQ(by_d.size(), 1u);
  EXPECT_EQ(by_d[0].d_d, d_d);
  EXPECT_EQ(by_d[0].d_sh, d_sh);
}

TEST(ShowerMatch, NoPredictionNoCandidates) {
  body_prediction none;  // neither node has a prediction
  const std::vector<shower_record> showers = {shower_record{}};
  EXPECT_TRUE(match_body(HALLEY, none, showers, match_settings{1e9, criterion::southworth_hawkins}).empty());
}

TEST(ShowerMatch, RanksPerShowerAmongAllBodiesTiesInBodyOrder) {
  auto candidate = [](std::size_t shower, double d) {
    shower_match m;
    m.shower = shower;
    m.d_sh = d;
    m.d_d = 1.0 - d;  // the reverse order by D'
    return m;
  };
  std::vector<std::vector<shower_match>> by_body = {
      {candidate(0, 0.20), candidate(1, 0.05)},
      {},
      {candidate(0, 0.10)},
      {candidate(0, 0.20), candidate(1, 0.01)},
  };
  rank_matches(by_body, 2, criterion::southworth_hawkins);
  EXPECT_EQ(by_body[2][0].rank, 1u);
  EXPECT_EQ(by_body[0][0].rank, 2u);  // tied with body 3, which comes later
  EXPECT_EQ(by_body[3][0].rank, 3u);
  EXPECT_EQ(by_body[3][1].rank, 1u);
  EXPECT_EQ(by_body[0][1].rank, 2u);

  rank_matches(by_body, 2, criterion::drummond);
  EXPECT_EQ(by_body[0][0].rank, 1u);
  EXPECT_EQ(by_body[3][0].rank, 2u);
  EXPECT_EQ(by_body[2][0].rank, 3u);
}

TEST(ShowerMatch, CriterionNames) {
  for (const criterion c : {criterion::southworth_hawkins, criterion::drummond, criterion::jopek})
    EXPECT_EQ(criterion_by_name(criterion_name(c)), c);
  EXPECT_EQ(criterion_by_name("SH"), std::nullopt);
  EXPECT_EQ(criterion_by_name(""), std::nullopt);
}

}  // namespace
}  // namespace met
