/*
 * Checks that folder_in_path and name_in_path cut a path just after its last slash: the slash
 * stays with the folder, a path without one is all name, and the two parts joined give the path
 * back.
 */
#include "text/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::test {
namespace {

TEST(Paths, SplitAtTheLastSlash) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"NAME.DEB", "", "NAME.DEB"},
      {"dir/sub/NAME.DEB", "dir/sub/", "NAME.DEB"},
      {"/NAME.DEB", "/", "NAME.DEB"},
      {"dir/", "dir/", ""},
      {"", "", ""},
      {"a.b/c", "a.b/", "c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folder_in_path(c.path), c.folder) << c.path;
    EXPECT_EQ(name_in_path(c.path), c.name) << c.path;
    EXPECT_EQ(folder_in_path(c.path) + name_in_path(c.path), c.path) << c.path;
  }
}

}  // namespace
}  // namespace korvel::test
