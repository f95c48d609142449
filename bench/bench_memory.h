// Counts the bytes the program holds, so a benchmark can report the peak
// memory of the work it measures.
#pragma once

#include <cstddef>

namespace bench {

void StartCountingMemory();
void StopCountingMemory();
void ResetPeakMemory();
size_t PeakMemory();  // bytes held at most since the last reset, above the level then

}  // namespace bench
