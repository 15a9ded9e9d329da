#include "common/program.hpp"

#include <cstdio>
#include <string>

#include "common/run_stop.hpp"
#include "common/textio.hpp"

namespace met {

std::string closing_line() { return textio::list_line().text("Program successfully terminated.").str(); }

int run_guarded(std::string_view program_name, const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const consistency_stop& stop) {
    for (const std::string& line : stop.lines()) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    return EXIT_CONSISTENCY_STOP;
  } catch (const usage_error& bad) {
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(program_name.size()), program_name.data(), bad.what(),
                 bad.usage().c_str());
    return EXIT_USAGE;
  } catch (const file_fault& fault) {
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program_name.size()), program_name.data(), fault.what());
    return EXIT_FILE_FAULT;
  }
}

}  // namespace met
