#pragma once
// The heap allocations the benchmark program has made so far.

namespace veltrana::bench {
long AllocationCount();
}  // namespace veltrana::bench
