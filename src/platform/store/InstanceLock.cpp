#include "platform/store/InstanceLock.hpp"

namespace engine {

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire(const std::filesystem::path&, std::string*) {
    return true;
}

}  // namespace engine
