#pragma once
// The lookup caches a table keeps beside its records (the lowest free slot,
// indexes by ID or tag, and whether they are up to date). They are rebuilt
// from the records on their next use, so they are no part of the table's
// state: a held copy drops them, and two states of a table compare without
// them.
#include <type_traits>

namespace quib {

// Calls f(member pointer) for every cache member table type T has.
template <class T, class F>
constexpr void tableCaches_forEachMember(F&& f)
{
    if constexpr (requires { &T::freeHint; })
        f(&T::freeHint);
    if constexpr (requires { &T::byID; })
        f(&T::byID);
    if constexpr (requires { &T::byTagID; })
        f(&T::byTagID);
    if constexpr (requires { &T::byTag; })
        f(&T::byTag);
    if constexpr (requires { &T::byIDValid; })
        f(&T::byIDValid);
    if constexpr (requires { &T::byTagValid; })
        f(&T::byTagValid);
    if constexpr (requires { &T::lookupValid; })
        f(&T::lookupValid);
}

// Every cache of `t` as a new table has it (rebuilt on its next use).
template <class T>
void tableCaches_drop(T& t)
{
    tableCaches_forEachMember<T>([&t](auto member) {
        auto& cache = t.*member;
        cache = std::remove_cvref_t<decltype(cache)>{};
    });
}

} // namespace quib
