// SAUCE records of any content: the body is a prefix of the file, the
// comments are as many as the record says or none, and writing the record
// back and reading it again gives the same fields.
#include <cstdint>

#include "art/sauce.h"
#include "fuzz/checks.h"

using namespace korvel::art;
using korvel::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SaucedFile file = split_sauce(bytes);
  check(bytes.starts_with(file.body));
  if (!file.sauce.present) return 0;
  check(file.sauce.comments.size() <= 255);
  std::string again = sauce_bytes(file.sauce);
  Sauce reread = split_sauce(again).sauce;
  check(reread.present && reread.flags == file.sauce.flags && reread.title == file.sauce.title &&
        reread.comments.size() == file.sauce.comments.size());
  return 0;
}
