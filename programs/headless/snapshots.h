// Snapshots of the virtual machine's screen at virtual times, for scripts,
// exports and tests. A snapshot due at virtual time t records the screen as
// it is shown at t: the screen of a wait that began before t and lasts
// beyond it, else that of the first wait starting at or after t (a wait
// ending exactly at t does not count: the program may draw before its next
// wait). Each virtual_reset() forgets them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/virtual/virtual_host.h"

namespace korvel {

struct VirtualSnapshot {
  std::int64_t at_us;  // virtual time since the run began
  std::string name;
  Screen screen;
};

void virtual_snapshot_at(std::int64_t at_us, const std::string& name);

const std::vector<VirtualSnapshot>& virtual_snapshots();

// From now on each snapshot goes to sink as it is taken (korvel-headless
// writes it out), and is kept for virtual_snapshots() only when keep_them
// says so.
void virtual_send_snapshots_to(void (*sink)(const VirtualSnapshot& snapshot), bool keep_them);

}  // namespace korvel
