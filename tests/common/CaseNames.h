// The names of parameterised cases, taken from their rows, so that ctest and
// a failure say which case it is instead of a dump of the row's bytes.
// GoogleTest takes letters, digits and underscores only: free text becomes
// its words joined ("fixed rate at resolution 3" as FixedRateAtResolution3).
#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace test_names {

inline std::string caseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool kept = std::isalnum(c) || c == '_';
        if (kept) name += char(wordStart ? std::toupper(c) : c);
        wordStart = !kept;
    }
    return name;
}

template <class Row>
concept NamedRow = requires(const Row& row) { std::string_view(row.name); };

// A row with a `name` prints as its name, in failures and in the list of
// cases ctest reads, instead of its bytes. GoogleTest finds it beside the
// rows: `using test_names::PrintTo;` in their namespace.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The generator for rows with a `name`: INSTANTIATE_TEST_SUITE_P(..., test_names::RowName()).
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace test_names
