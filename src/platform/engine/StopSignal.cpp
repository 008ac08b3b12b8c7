#include "platform/engine/StopSignal.hpp"

#include <csignal>

namespace engine {

namespace {
// A type that a signal handler may portably write.
volatile std::sig_atomic_t g_received = 0;

void noteSignal(int sig) {
    g_received = sig;
}
}  // namespace

void StopSignal::install() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kStopping) sigaction(sig, &action, nullptr);
    // A closed pipe on stdout or stderr is no reason to end the game; the write just fails.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

const char* StopSignal::name(int sig) {
    switch (sig) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        case SIGUSR1:
            return "SIGUSR1";
        case SIGUSR2:
            return "SIGUSR2";
    }
    return "a signal";
}

int StopSignal::received() {
    return g_received;
}

void StopSignal::reset() {
    g_received = 0;
}

}  // namespace engine
