/*
 * Clears the program-wide state first, then restarts the virtual host at the given time of day.
 */
#include "tests/kit/virtual_machine.h"

#include "platform/virtual/virtual_host.h"
#include "show/program_state.h"

namespace korvel::test {

void reset_machine(std::int64_t start_time_of_day_us) {
  korvel::reset_program_state();
  korvel::virtual_reset(start_time_of_day_us);
}

}  // namespace korvel::test
