// Both programs against the outputs of the checked release (tests/golden/, written by
// tests/golden/regenerate.sh): the example catalogue with every output file, the log and
// standard output, and the whole published list of showers (the repository's copy in
// examples/mdc, made a catalogue by mdc-import) with both programs' tables and deviation
// lists and digests of the radiants log and standard output. Each comparison is
// made for a run on one CPU (one thread) and a run on all CPUs the process may use; the
// published list also runs in-process on more threads than this machine may have, one
// shower ahead per thread.
//
// Every tolerance has its own value and the catalogues have differences lying between them,
// so that a quantity tested against another quantity's tolerance changes a deviation list.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/program.hpp"
#include "radiants/radiants.hpp"
#include "tests/file_test_support.hpp"
#include "tests/run_support.hpp"

namespace met {
namespace {

namespace fs = std::filesystem;
using test_support::first_difference;
using test_support::one_cpu_launcher;
using test_support::program;
using test_support::read_file;
using test_support::run;
using test_support::run_options;
using test_support::run_result;
using test_support::scratch_dir;
using test_support::sha256_of;

const fs::path GOLDEN = fs::path(MET_SOURCE_DIR) / "tests" / "golden";
const fs::path PUBLISHED_LIST = fs::path(MET_SOURCE_DIR) / "examples" / "mdc" / "streamfulldata.csv";
const std::string CLOSING_LINE = " Program successfully terminated.\n";

void expect_same_text(const std::string& what, const std::string& actual, const std::string& expected) {
  EXPECT_TRUE(actual == expected) << what << ": " << first_difference(actual, expected);
}

void expect_file(const fs::path& run_dir, const fs::path& golden_dir, const std::string& name) {
  ASSERT_TRUE(fs::exists(golden_dir / name)) << golden_dir / name;
  expect_same_text(name, read_file(run_dir / name), read_file(golden_dir / name));
}

// The digest recorded for name in a file written by sha256sum.
std::string recorded_digest(const fs::path& digests, const std::string& name) {
  const std::string text = read_file(digests);
  const std::size_t at = text.find("  " + name + "\n");
  return at == std::string::npos || at < 64 ? "" : text.substr(at - 64, 64);
}

// A working directory holding a catalogue and the golden parameter files of one case.
void lay_down(const fs::path& dir, const fs::path& catalogue, const fs::path& golden_dir) {
  fs::copy_file(catalogue, dir / "showers.cat");
  fs::copy_file(golden_dir / "inparams.rad", dir / "inparams.rad");
  fs::copy_file(golden_dir / "inparams.ele", dir / "inparams.ele");
}

// A working directory holding the golden parameter files of the published list and the
// catalogue showers.cat that mdc-import makes from the repository's copy of the list.
void lay_down_published_list(const fs::path& dir, const fs::path& golden_dir) {
  fs::copy_file(PUBLISHED_LIST, dir / "streamfulldata.csv");
  const run_result imported = test_support::run_executable(MET_MDC_IMPORT_EXE, dir, {"streamfulldata.csv", "-o", "showers.cat"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  fs::copy_file(golden_dir / "inparams.rad", dir / "inparams.rad");
  fs::copy_file(golden_dir / "inparams.ele", dir / "inparams.ele");
}

struct cpu_case {
  const char* name;
  std::string launcher;
};

std::vector<cpu_case> cpu_cases() { return {{"one CPU", one_cpu_launcher()}, {"all CPUs", ""}}; }

TEST(GoldenRun, ExamplesEveryOutputFile) {
  const fs::path golden = GOLDEN / "examples";
  for (const cpu_case& c : cpu_cases()) {
    SCOPED_TRACE(c.name);
    scratch_dir dir("golden_examples");
    lay_down(dir.path, fs::path(MET_SOURCE_DIR) / "examples" / "showers.cat", golden);

    const run_result rad = run(program::radiants, dir.path, run_options{c.launcher});
    EXPECT_EQ(rad.status, 0);
    EXPECT_EQ(rad.err, "");
    expect_same_text("radiants standard output", rad.out, read_file(golden / "radiants.stdout"));
    for (const char* name : {"radiants.tab", "radiants.dev", "debug.d"}) expect_file(dir.path, golden, name);

    const run_result ele = run(program::elements, dir.path, run_options{c.launcher});
    EXPECT_EQ(ele.status, 0);
    EXPECT_EQ(ele.err, "");
    expect_same_text("elements standard output", ele.out, read_file(golden / "elements.stdout"));
    for (const char* name : {"elements.tab", "elements.dev"}) expect_file(dir.path, golden, name);
  }
}

void expect_published_list_radiants(const fs::path& dir, const fs::path& golden, const std::string& out) {
  for (const char* name : {"radiants.tab", "radiants.dev"}) expect_file(dir, golden, name);
  EXPECT_EQ(sha256_of(dir / "debug.d"), recorded_digest(golden / "digests.sha256", "debug.d")) << "debug.d";
  test_support::write_file(dir / "radiants.stdout", out);
  EXPECT_EQ(sha256_of(dir / "radiants.stdout"), recorded_digest(golden / "digests.sha256", "radiants.stdout"))
      << "radiants standard output";
  EXPECT_TRUE(out.ends_with(CLOSING_LINE));
}

TEST(GoldenRun, PublishedListTablesAndDeviations) {
  const fs::path golden = GOLDEN / "mdc";
  for (const cpu_case& c : cpu_cases()) {
    SCOPED_TRACE(c.name);
    scratch_dir dir("golden_mdc");
    ASSERT_NO_FATAL_FAILURE(lay_down_published_list(dir.path, golden));

    const run_result rad = run(program::radiants, dir.path, run_options{c.launcher});
    EXPECT_EQ(rad.status, 0);
    EXPECT_EQ(rad.err, "");
    expect_published_list_radiants(dir.path, golden, rad.out);

    const run_result ele = run(program::elements, dir.path, run_options{c.launcher});
    EXPECT_EQ(ele.status, 0);
    EXPECT_EQ(ele.err, "");
    EXPECT_EQ(ele.out, CLOSING_LINE);
    for (const char* name : {"elements.tab", "elements.dev"}) expect_file(dir.path, golden, name);
  }
}

// Three threads (two workers and the writing one) with one shower ahead each: the window
// of showers computed ahead is full at almost every shower, the writing thread computes
// between its writes, and every shower is settled against the slots the previous one left.
TEST(GoldenRun, PublishedListOnThreeThreadsInProcess) {
  const fs::path golden = GOLDEN / "mdc";
  scratch_dir dir("golden_mdc_threads");
  ASSERT_NO_FATAL_FAILURE(lay_down_published_list(dir.path, golden));
  const fs::path here = fs::current_path();
  fs::current_path(dir.path);
  testing::internal::CaptureStdout();
  const int status = run_guarded("radiants", [] { test_support::run_radiants(run_settings{3, 1}); });
  const std::string out = testing::internal::GetCapturedStdout();
  fs::current_path(here);
  EXPECT_EQ(status, 0);
  expect_published_list_radiants(dir.path, golden, out);
}

}  // namespace
}  // namespace met
