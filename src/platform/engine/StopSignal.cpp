/*
 * Notes SIGTERM or SIGINT in a flag to be polled, so neither ends the process by itself.
 */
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
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal::received() {
    return g_received;
}

void StopSignal::reset() {
    g_received = 0;
}

}  // namespace engine
