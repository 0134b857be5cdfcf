#pragma once
// VariableNames: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct VariableNames {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for variable names" through crash when that fails.
std::unique_ptr<VariableNames> variablename_create();
void variablename_reset(VariableNames& r);
void variablename_destroy(std::unique_ptr<VariableNames>& r);

} // namespace quib
