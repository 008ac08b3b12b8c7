#include "app/App.hpp"

#include <cstdio>

namespace app {
int runMain(int, char**) {
    std::puts("snoutville");
    return 0;
}
}  // namespace app
