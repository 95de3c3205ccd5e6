// A headless script read from its file: bounded in size whatever the file is
// (/dev/zero, a FIFO fed for ever, a runaway generator's output).
#pragma once

#include <cstddef>
#include <string>

#include "programs/headless/script.h"

namespace korvel {

inline constexpr std::size_t max_script_bytes = 16u << 20;

enum class ScriptFileResult { ok, unreadable, too_large, bad };

// Reads and parses the script at path. unreadable leaves errno as the read
// left it; bad puts the parser's message in error.
ScriptFileResult load_script_file(const std::string& path, Script& out, std::string& error);

}  // namespace korvel
