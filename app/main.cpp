// vexadrome: the game, and the harness that drives it (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::CliResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vexadrome: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  return app::RunGame(parsed.options);
}
