// Cost of one translated-text lookup, as every label and message pays it, against the
// shipped strings table.

#include "core/Strings.h"
#include "core/Utility.h"
#include "engine/io/FileUtils.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The shipped table in English, and its keys in file order.
std::vector<std::string> loadShippedKeys(Strings& strings) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile("Strings.txt");
    strings.loadFromText("en", text);
    std::vector<std::string> lines;
    Utility::splitString(text, "\r\n", lines);
    std::vector<std::string> keys;
    // Starts at 1 to skip the table's heading line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].starts_with("//"))
            continue;
        std::vector<std::string> cells;
        Utility::splitString(lines[i], "\t", cells);
        // The key is the first tab-separated cell, so a line must yield at least one.
        keys.push_back(cells[0]);
    }
    return keys;
}

void lookUp(benchmark::State& state, bool present) {
    // The search path has to be set before the table is loaded through it.
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT});
    Strings strings;
    std::vector<std::string> keys = loadShippedKeys(strings);
    if (!present) {
        // Lengthening real keys makes the misses resemble the hits in form and number.
        for (std::string& key : keys)
            key += "_absent";
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = strings.val(keys[next]);
        benchmark::DoNotOptimize(text.data());
        // Goes through the keys in turn and wraps at the end, so with three keys the order is 0,
        // 1, 2, 0. The comparison spares the timed loop a division.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    // Shown beside the time, since the cost may depend on the table's size.
    state.counters["keys"] = static_cast<double>(keys.size());
}

void BM_StringsValKnownKey(benchmark::State& state) { lookUp(state, true); }
void BM_StringsValMissingKey(benchmark::State& state) { lookUp(state, false); }

BENCHMARK(BM_StringsValKnownKey);
BENCHMARK(BM_StringsValMissingKey);

} // namespace
