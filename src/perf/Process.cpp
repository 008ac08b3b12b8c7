/*
 * Gathers memory, CPU and system facts from Linux for benchmark runs, and reduces samples to their
 * median. The functions keep no state, and only the machine description builds on another, the
 * affinity count. A refused query yields a fallback value: 0, an empty path or a placeholder text.
 */
#include "perf/Process.hpp"

#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace perf {

namespace fs = std::filesystem;

double peakRssMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

fs::path makeTempDir(const std::string& stem) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::string tmpl = (base / (stem + "-XXXXXX")).string();
    // mkdtemp replaces the X's in this buffer as it creates the folder, so tmpl holds the real
    // name only afterwards.
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    size_t mid = values.size() / 2;
    // Leaves nothing larger than the upper middle in front of it, so the lower middle is the
    // maximum of that front part. {4, 1, 3, 2} gives mid 2, upper 3, lower 2, result 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(mid), values.end());
    double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    double lower = *std::max_element(values.begin(), values.begin() + static_cast<long>(mid));
    return (lower + upper) / 2;
}

unsigned usableThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when it can't tell.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string machineDescription() {
    std::string cpu = "unknown CPU";
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        // The entry repeats for each logical processor; the first is enough.
        if (line.rfind("model name", 0) != 0) continue;
        size_t colon = line.find(':');
        if (colon != std::string::npos) cpu = line.substr(line.find_first_not_of(' ', colon + 1));
        break;
    }
    std::string out = cpu;
    out += ", ";
    // What this run may use (taskset, a container's quota), and the machine's when that differs.
    const unsigned machine = std::thread::hardware_concurrency();
    const unsigned usable = usableThreads();
    out += std::to_string(usable);
    out += usable == 1 ? " thread" : " threads";
    if (machine > usable) out += " of " + std::to_string(machine);
    utsname u{};
    if (uname(&u) == 0) {
        out += ", ";
        out += u.sysname;
        out += ' ';
        out += u.release;
    }
    return out;
}

}  // namespace perf
