// The version story every program tells, GNU style: the name and version,
// the show it presents, and the licence.
#pragma once

#include <string>

#ifndef KORVEL_VERSION
#define KORVEL_VERSION "unknown"
#endif

namespace korvel {

inline std::string version_text_of(const char* program) {
  return std::string(program) +
         " " KORVEL_VERSION
         " (KORVEL Auto Display Version 3.5)\n"
         "Copyright (C) 2026 The KORVEL authors\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace korvel
