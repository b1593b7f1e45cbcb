#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

/** A row of a table-driven test, known by its name in test names and failure messages. */
struct NamedCase
{
    const char* name;
};

inline std::ostream& operator<< (std::ostream& out, const NamedCase& row)
{
    return out << row.name;
}

/** Names each instantiated test after its row. */
inline constexpr auto byName = [] (const auto& testCase) { return std::string (testCase.param.name); };
