#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Measuring aids shared by the benchmark binary and `snoutville bench`.
namespace perf {

// Calls of the global operator new so far in this process. The counting hook lives with the
// game's sources; a binary built without it reads 0 forever (see allocationCounting()).
uint64_t allocationCount();
// Whether allocationCount() counts in this binary.
bool allocationCounting();

// The process's peak resident memory so far, in MB (0 when the system won't tell).
double peakRssMb();

// A new empty folder under the system's temp folder; empty path when none can be made.
std::filesystem::path makeTempDir(const std::string& stem);

// The median of the values (the mean of the middle two for an even count); 0 for none.
double median(std::vector<double> values);

// One line about this machine: CPU model, core count and system, for the figures' record.
std::string machineDescription();

// The hardware threads this process may run on (its CPU affinity), at least 1.
unsigned usableThreads();

}  // namespace perf
