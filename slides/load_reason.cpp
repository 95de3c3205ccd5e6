/*
 * Turns a load result into message text: format problems get their own wording here, while file
 * errors leave the switch and take theirs from the file status.
 */
#include "slides/load_reason.h"

namespace korvel {

std::string background_load_reason(const BackgroundLoad& load) {
  switch (load.result) {
    case BackgroundResult::ok:
      return "";
    case BackgroundResult::too_short:
      // The size is what was actually read, so a 3000-byte file reports "only 3000 bytes".
      return "only " + std::to_string(load.size) +
             " bytes; a background needs 4007 (7 header bytes, then 4000 of cells)";
    case BackgroundResult::file_error:
      break;
  }
  return file_status_text(load.file);
}

std::string text_load_reason(const TextLoad& load) {
  switch (load.result) {
    case TextResult::ok:
      return "";
    case TextResult::bad_header:
      return "its header is not seven numbers split by commas, with no blank before a comma";
    case TextResult::no_memory:
      return "too large to hold in memory";
    case TextResult::file_error:
      break;
  }
  return file_status_text(load.file);
}

}  // namespace korvel
