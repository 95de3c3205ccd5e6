// The in-process show on the virtual host, started afresh.
#pragma once

#include <cstdint>

namespace korvel::test {

// A fresh virtual machine and fresh program-wide state, for every test.
void reset_machine(std::int64_t start_time_of_day_us = 12LL * 3600 * 1000000);

}  // namespace korvel::test
