#pragma once

namespace Tumblepaw::UIModule {

// The question before a restart: what goes, what stays and how the rebirth bonus grows. From the
// settings, or as an invitation once the run has reached the top level.
class RestartOffer {
public:
    static void ask(bool reachedTop);
    // The rebirth factor the best level of this run has now, and the one a restart gives it.
    static float bonusNow();
    static float bonusAfter();

private:
    static int bestLevel();
};

}  // namespace Tumblepaw::UIModule
