#include "platform/store/PreferenceStore.hpp"

namespace engine {
PreferenceStore& PreferenceStore::instance() {
    static PreferenceStore s;
    return s;
}
bool PreferenceStore::open(const std::string&) { return true; }
void PreferenceStore::close() {}
void PreferenceStore::commitFrame() {}
}  // namespace engine
