#pragma once
// Texts the editor shows in its status bar.
#include <QString>

namespace quib {

// 16384 as "16,384".
inline QString statusText_grouped(int n)
{
    QString digits = QString::number(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

// "The unit table is full (16,384 units)": an add that made nothing.
inline QString statusText_tableFull(const char* table, int capacity, const char* plural)
{
    return QStringLiteral("The %1 table is full (%2 %3)")
        .arg(QString::fromLatin1(table), statusText_grouped(capacity), QString::fromLatin1(plural));
}

} // namespace quib
