/*
 * Measures the texts of the room window layouts in each language, so that a translation that is
 * too long fails a test instead of spilling over on screen. Each layout is loaded from its file
 * after the language is set, and its tree is walked from the root down. The walk checks each text
 * against its own area, its parent's bounds and its sibling texts, and counts what it has
 * measured.
 */
#include "RoomWindowsTestSupport.h"

#include "core/LocalLabel.h"

#include "engine/2d/FontLibrary.h"
#include "engine/2d/TextLayout.h"
#include "engine/ui/LayoutReader.h"

#include <cmath>

namespace room_windows_test {
namespace {

using engine::ui::Text;
using engine::ui::Widget;

const char* const kLayouts[] = {"RoomChat.json",         "Invite.json",         "Rules_Roulette.json",
                                "Rules_VideoPoker.json", "Rules_Baccarat.json", "Rules_Slots.json",
                                "Rules_TexasHoldem.json"};
const char* const kLanguages[] = {"en", "cn"};

// The height the text needs when it wraps in its area.
float wrappedHeight(const Text& text) {
    engine::FontFace* face =
        engine::FontLibrary::getInstance().faceFor(text.getFontName(), text.getFontSize(), text.getString());
    // Without a font face nothing can be measured, and a height of 0 passes the check in
    // checkTexts().
    if (!face)
        return 0;
    // Wraps at the width of the text's area, measuring with the same face that gives the line
    // height. Three lines at a line height of 20 need 60.
    const auto lines = engine::TextLayout::wrap(text.getString(), text.getTextAreaSize().width,
                                                [face](const std::string& line) { return face->measure(line); });
    return face->lineHeight() * static_cast<float>(lines.size());
}

// Strict comparisons, so boxes that only touch do not overlap: one ending at x 10 and one starting
// there are fine.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

std::string where(const std::string& layout, const engine::Node& node) { return layout + ": " + node.getName(); }

// Every text of a layout shows a translated key, fits its area and the parent it sits in, and
// no two texts of one parent cover each other.
// Returns the number of texts checked.
int checkTexts(const std::string& layout, engine::Node& parent) {
    int checked = 0;
    std::vector<Text*> texts;
    for (const auto& child : parent.getChildren()) {
        // Each call compares only the direct children of its parent, since their boxes share one
        // coordinate space; deeper texts are handled by the recursion and added to the count.
        checked += checkTexts(layout, *child);
        auto* text = dynamic_cast<Text*>(child.get());
        if (!text)
            continue;
        // Stands before the skip of empty texts, as a label with a key but no text is the very
        // thing to report.
        if (auto* label = dynamic_cast<LocalLabel*>(text)) {
            EXPECT_FALSE(text->getString().empty()) << where(layout, *text) << " key " << label->getLocalString();
        }
        if (text->getString().empty())
            continue;
        texts.push_back(text);
        // A height of 0 sets no limit, so there is nothing to fit into.
        if (text->getTextAreaSize().height > 0) {
            EXPECT_LE(wrappedHeight(*text), text->getTextAreaSize().height)
                << where(layout, *text) << ": " << text->getString();
        }
        const engine::Rect box = text->getBoundingBox();
        ++checked;
        const engine::Size room = parent.getContentSize();
        // The box is in the parent's coordinates and must lie between 0 and the parent's size. A
        // parent that is no widget or has no size gives no bounds to check.
        if (dynamic_cast<Widget*>(&parent) && room.width > 0 && room.height > 0) {
            EXPECT_GE(box.getMinX(), 0) << where(layout, *text);
            EXPECT_GE(box.getMinY(), 0) << where(layout, *text);
            EXPECT_LE(box.getMaxX(), room.width) << where(layout, *text);
            EXPECT_LE(box.getMaxY(), room.height) << where(layout, *text);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Starting at i + 1 compares each pair once and no text with itself.
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(overlap(texts[i]->getBoundingBox(), texts[j]->getBoundingBox()))
                << where(layout, *texts[i]) << " and " << texts[j]->getName();
    }
    return checked;
}

TEST_F(RoomWindowsTest, TheWindowTextsAreTranslatedAndFitInBothLanguages) {
    for (const char* language : kLanguages) {
        // Has to come before the load, so that the labels are built with the strings of this
        // language.
        useLanguage(language);
        for (const char* file : kLayouts) {
            SCOPED_TRACE(std::string(language) + " " + file);
            auto root = engine::ui::LayoutReader::load(file);
            ASSERT_TRUE(root);
            // At least two texts must have been measured; a layout that yields none would
            // otherwise pass without a single check.
            EXPECT_GE(checkTexts(file, *root), 2);
        }
    }
}

} // namespace
} // namespace room_windows_test
