#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// Unqualified, demangled class name ("AudioService" for Quillon::AudioService).
std::string demangledTypeName(const std::type_info& t);

template <class T>
std::string typeNameOf() {
    return demangledTypeName(typeid(T));
}

}  // namespace engine
