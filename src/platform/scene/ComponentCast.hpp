#pragma once
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// dynamic_cast<T*> for components, with each dynamic type's answer remembered. Lookups mostly
// ask components that are not a T, and a failing dynamic_cast compares type names all the way
// up the hierarchy; here a known type costs a typeid and a short scan. Within one most-derived
// type every base sits at a fixed offset, so a hit is the remembered offset applied.
template <class T, class C>
T* componentCast(C* c) {
    if (!c) return nullptr;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;  // -1 with `is` false: not a T
        bool is;
    };
    thread_local std::vector<Known> known;
    const std::type_info* dyn = &typeid(*c);
    auto* base = reinterpret_cast<const char*>(c);
    for (const Known& k : known)
        if (k.type == dyn)
            return k.is ? const_cast<T*>(reinterpret_cast<const T*>(base + k.offset)) : nullptr;
    T* t = dynamic_cast<T*>(const_cast<std::remove_const_t<C>*>(c));
    known.push_back({dyn, t ? reinterpret_cast<const char*>(t) - base : -1, t != nullptr});
    return t;
}

}  // namespace engine
