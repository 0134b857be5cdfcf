#pragma once
// Allocation of a section module record; a failure ends the program with the
// module's message ("Unable to allocate enough memory for units").
#include "core/Fatal.h"

#include <memory>
#include <new>
#include <string>

namespace quib {

template <class T>
std::unique_ptr<T> module_allocate(const char* what)
{
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        crash(std::string("Unable to allocate enough memory for ") + what);
    }
}

} // namespace quib
