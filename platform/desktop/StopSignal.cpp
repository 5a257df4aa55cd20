/*
 * The handler just stores the signal's number in a flag, which the program polls through
 * `requested`.
 */
#include "StopSignal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t received = 0;

void onSignal(int signal) { received = signal; }

} // namespace

void StopSignal::install() {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignal::requested() { return received != 0; }
