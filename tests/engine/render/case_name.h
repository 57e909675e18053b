// Test names from a case table's `name` field ("bends up" -> "bends_up"), so a failing row is
// named in ctest's list rather than numbered.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vxtest {

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& row) const {
    std::string out;
    for (const char* c = row.param.name; *c; ++c) {
      out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return out + "_" + std::to_string(row.index);
  }
};

}  // namespace vxtest
