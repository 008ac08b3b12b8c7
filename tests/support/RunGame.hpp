#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// The game binary run with arguments, stdout and stderr captured together.
struct GameRun {
    int exitCode;
    std::string output;
};

// `environment` goes to env(1) first: "-u DISPLAY", "DISPLAY=:9".
inline GameRun runGame(const std::string& args, const std::string& environment = "") {
    std::string cmd =
        (environment.empty() ? "" : "env " + environment + " ") + SNOUTVILLE_BINARY + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "can't start the game"};
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
