// The printer as the show sees it: bytes go to the host's destination, or to
// a test's capture.
#include "platform/printer.h"

#include "platform/host.h"
#include "platform/pc.h"

namespace korvel {

namespace {

std::string* capture = nullptr;

}  // namespace

void printer_set_destination(const char* dest) { host_printer_open(dest); }

void printer_capture_to(std::string* sink) { capture = sink; }

void printer_close() { host_printer_close(); }

void printer_write(std::uint8_t byte) {
  if (capture != nullptr) {
    capture->push_back(static_cast<char>(byte));
    return;
  }
  host_printer_write(byte);
}

void printer_end_job() { host_printer_end_job(); }

std::string printer_trouble() { return host_printer_trouble(); }

}  // namespace korvel
