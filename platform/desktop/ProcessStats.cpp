/*
 * Measures the processor time of frames and the memory of the process. timeFrame wraps each frame
 * and starts keeping costs only after the first takeFrames, which therefore returns nothing; later
 * calls empty the list they return.
 */
#include "ProcessStats.h"

#include "engine/base/Director.h"

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through the macro tested below. The two
// tests are nested because a preprocessor without __has_feature cannot parse the call.
#define LUMORA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_ADDRESS_SANITIZER 1
#endif

void ProcessStats::timeFrame(const std::function<void()>& frame) {
    if (!_recording) {
        frame();
        return;
    }
    const engine::Director& director = engine::Director::getInstance();
    const engine::Scene* before = director.getRunningScene();
    const double start = threadMilliseconds();
    frame();
    const double milliseconds = threadMilliseconds() - start;
    // Dropping the oldest first keeps the list at its limit if nobody collects it.
    if (_frames.size() == kMaxKeptFrames)
        _frames.pop_front();
    // The scene counts as new when the running scene's pointer differs after the frame.
    _frames.push_back({milliseconds, director.getRunningScene() != before});
}

std::vector<ProcessStats::Frame> ProcessStats::takeFrames() {
    _recording = true;
    std::vector<Frame> taken(_frames.begin(), _frames.end());
    _frames.clear();
    return taken;
}

double ProcessStats::threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::optional<std::size_t> ProcessStats::residentBytes() {
    // Sizes in pages: the whole program, then the part of it in RAM.
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0;
    std::size_t resident = 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!(statm >> total >> resident) || pageSize <= 0)
        return std::nullopt;
    // For example, 5000 pages of 4096 bytes give 20480000.
    return resident * static_cast<std::size_t>(pageSize);
}

std::optional<std::size_t> ProcessStats::heapBytes() {
#if defined(LUMORA_ADDRESS_SANITIZER)
    return std::nullopt;
#else
    const struct mallinfo2 info = mallinfo2();
    // Small blocks come from the arenas, large ones are mapped one by one.
    return info.uordblks + info.hblkhd;
#endif
}
