#pragma once
// Values that no meteoroid orbit about the Sun can have, which the reports mark where a
// catalogue holds them or a computation gives them.

namespace met::report {

// A body falling in from rest at infinity reaches 42.1 km/s at 1 au; met head-on by the
// Earth (29.8 km/s) its geocentric speed is at most about 72 km/s.
inline constexpr double MAX_GEOCENTRIC_SPEED_KMS = 72.0;

// Meteoroid streams are bound or barely hyperbolic; an eccentricity above 10 is a fault of
// the catalogue or of the computation, not an orbit.
inline constexpr double MAX_PLAUSIBLE_ECCENTRICITY = 10.0;

inline bool impossible_speed(double vg_kms) { return vg_kms > MAX_GEOCENTRIC_SPEED_KMS; }
inline bool impossible_eccentricity(double e) { return e > MAX_PLAUSIBLE_ECCENTRICITY; }

}  // namespace met::report
