#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace orvalune::testing {

// Names each case of a table test after its row's `name`, so that GoogleTest and CTest
// name a failing row ("Verdicts/NavigationTest.DecidesAsTheWindowMust/EntryDocument")
// rather than its index. Letters and digits are kept, anything else becomes one "_".
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    std::string name;
    bool gap = false;
    for (const char c : std::string_view(info.param.name)) {
      if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
        if (gap && !name.empty()) name += '_';
        name += c;
        gap = false;
      } else {
        gap = true;
      }
    }
    return name;
  }
};

}  // namespace orvalune::testing
