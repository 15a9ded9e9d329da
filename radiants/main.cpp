#include "common/program.hpp"
#include "radiants/radiants.hpp"

int main() { return met::run_guarded("radiants", [] { met::run_radiants(); }); }
