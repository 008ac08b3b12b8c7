#pragma once

namespace app {
// The command line: window mode, --headless runs, and the save sub-commands.
int runMain(int argc, char** argv);
}  // namespace app
