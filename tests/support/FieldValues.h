#pragma once
// A value of a field other than the one it holds, for tests that set every
// field of a record.
#include "document/Fields.h"

namespace quib::test {

// A value of the field's type other than `now`, inside the field's range.
inline FieldValue otherValue(const FieldInfo& info, const FieldValue& now)
{
    switch (info.type) {
    case FieldType::Integer:
    case FieldType::Flag: {
        const std::int64_t n = std::get<std::int64_t>(now);
        return n < info.max ? n + 1 : n - 1;
    }
    case FieldType::Number: return std::get<double>(now) + 0.25;
    case FieldType::Text: return std::get<std::string>(now) + "X";
    case FieldType::Cell: {
        const Coordinate c = std::get<Coordinate>(now);
        return Coordinate{c.u + 1, c.v + 1};
    }
    }
    return now;
}

} // namespace quib::test
