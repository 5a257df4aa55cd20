// Cost of loading a screen-sized layout: reading, parsing and building 200 widgets.

#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/LayoutReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

// One panel per row, each holding a button, two labels, a picture, a check box, a text field,
// a loading bar and a nested panel: 1 root + 20 rows x 10 = 201 widgets.
std::string widgetsLayout() {
    // Collects the rows' JSON objects, separated by commas, ready to go inside the root's children
    // array.
    std::string rows;
    for (int row = 0; row < 20; ++row) {
        const std::string n = std::to_string(row);
        // The comma goes before every row but the first, since JSON allows none after the last
        // element.
        if (!rows.empty())
            rows += ",";
        // Each raw string is closed and reopened around a spliced value, so the JSON quotes need
        // no escapes. Row 3 becomes "Row3" at y = 3 * 48 = 144, and its children carry the same
        // suffix, so names do not repeat between rows.
        rows += R"({"class": "Layout", "name": "Row)" + n + R"(", "position": [0, )" + std::to_string(row * 48) +
                R"(], "size": [640, 48], "backgroundColor": [20, 20, 40], "backgroundOpacity": 200, "children": [
  {"class": "Button", "name": "Btn)" +
                n + R"(", "position": [60, 24], "size": [100, 40], "title": "Go", "titleFontSize": 20},
  {"class": "Text", "name": "Name)" +
                n + R"(", "position": [200, 30], "text": "Player )" + n + R"(", "fontSize": 18},
  {"class": "Text", "name": "Chips)" +
                n + R"(", "position": [320, 30], "text": "1,250,000", "fontSize": 18, "textColor": [255, 220, 0]},
  {"class": "ImageView", "name": "Face)" +
                n + R"(", "position": [400, 24], "size": [40, 40]},
  {"class": "CheckBox", "name": "Pick)" +
                n + R"(", "position": [450, 24]},
  {"class": "TextField", "name": "Note)" +
                n + R"(", "position": [520, 24], "size": [120, 30], "placeholder": "note", "maxLength": 20},
  {"class": "LoadingBar", "name": "Exp)" +
                n + R"(", "position": [580, 10], "percent": 40},
  {"class": "Layout", "name": "Badge)" +
                n + R"(", "position": [600, 24], "size": [30, 30], "clipping": true, "children": [
    {"class": "Widget", "name": "Dot)" +
                n + R"(", "size": [10, 10]}]}]})";
    }
    // The 20 rows of 48 points fill the height of 960 exactly. The closing "]}}" ends the children
    // array, the root widget and the outer object, in that order.
    return R"({"root": {"class": "Layout", "name": "Frame", "size": [640, 960], "children": [)" + rows + "]}}";
}

void BM_LoadLayoutOf200Widgets(benchmark::State& state) {
    HeadlessHost host;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumora-ui-bench";
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first load reads it.
    std::ofstream(folder / "Bench.json") << widgetsLayout();
    // The layout is loaded by its bare name, so its folder has to be on the search path first.
    FileUtils::getInstance().setSearchPaths({folder.string() + "/"});

    for (auto _ : state) {
        // The reference ends with the iteration, so letting go of the widgets is timed along with
        // building them.
        RefPtr<ui::Widget> root = ui::LayoutReader::load("Bench.json");
        if (!root)
            state.SkipWithError("the layout did not load");
        benchmark::DoNotOptimize(root.get());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLayoutOf200Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
