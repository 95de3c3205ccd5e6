#include "text/lines.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace korvel::test {
namespace {

TEST(SplitLines, EachLineWithoutItsEnd) {
  using Lines = std::vector<std::string_view>;
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\n\ntwo\r\n", {"one", "", "two"}},
      {"\n\n", {"", ""}},
      {"a\rb\r", {"a\rb"}},  // only a CR before the LF, or at the end, goes
      {"\r\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace korvel::test
