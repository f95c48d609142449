/*
 * Counts the CPUs in the affinity mask, else the hardware threads, turning an unknown count into
 * 1.
 */
#include "app/cli/parallel.h"

#include <sched.h>

namespace app {

unsigned UsableCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace app
