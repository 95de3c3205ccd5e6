// Bytes from outside (patterns, option values, script words, file names) put
// into a message for the user's terminal: nothing in them may act on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

// How much of one outside value a message shows, in bytes of the result.
inline constexpr std::size_t shown_value_limit = 120;
// How much of a file's path a finding about it shows.
inline constexpr std::size_t shown_path_limit = 200;

// The bytes with every control shown as text: Esc as "\e", other C0 bytes
// (tab and line feed too), DEL, the bytes of C1 characters and bytes that
// are not UTF-8 as "\xHH" in capitals. Valid UTF-8 letters stay. A result
// longer than limit is cut at a character and ends in "...". Every message
// that holds an outside value shows it through this.
std::string shown_safely(std::string_view bytes, std::size_t limit = shown_value_limit);

}  // namespace korvel
