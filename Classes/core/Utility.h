#pragma once

#include "common/Checksum.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
} // namespace engine::ui

// Helpers shared by the whole client:
//   text and numbers (splitting, chip amounts), the rules the server shares (common::TextUtil)
//   calendar, and checksums (common::Checksum)
//   faces, buttons, fades and the pop-up frame of every window
//   the native end of the platform bridge
class Utility {
public:
    // In-app billing result: success, purchase data and signature (both null on failure).
    using IabConsumeCallback = void (*)(bool success, const char* data, const char* signature);

    // Appends the pieces of text between runs of delimiter characters; never empty pieces,
    // and out is not cleared first.
    static void splitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
    static void removeChars(std::string& text, const std::string& chars);
    // Scanning resumes at the place of each removal, so an occurrence that the removal joins
    // together and that starts before that place stays.
    static void removeString(std::string& text, const std::string& pattern);

    // Leading decimal number in the manner of atoi, saturated at the type's limits.
    static std::int32_t toInt32(const std::string& text);
    static std::int64_t toInt64(const std::string& text);

    static std::string commaDivide(std::int64_t amount);
    static std::string dashDivide(std::int64_t amount);
    static std::string forShort(std::int64_t amount);
    static std::string forShortGE9(std::int64_t amount);

    // Today's day of the month and the length of the current month, in local time.
    static void dayOfMonth(int& day, int& daysInMonth);
    static void dayOfMonth(std::time_t when, int& day, int& daysInMonth);

    static std::uint8_t crc8(const void* data, std::size_t length);
    static std::uint32_t checkSum(const void* data, std::size_t length);
    static std::uint32_t checkSum(const std::string& text);
    // Reflected CRC-32 table, except entry 0: a deployment constant that the receipt
    // checksums depend on.
    static constexpr const std::array<std::uint32_t, 256>& crc_32_tab = common::kCrcTable;

    static std::string facePath(int sex, int face);
    static void loadFace(int sex, int face, engine::ui::ImageView* image);

    // A button of one picture, kept at the picture's own size.
    static engine::RefPtr<engine::ui::Button> createButton(const std::string& picture,
                                                           engine::ui::Widget::TouchCallback touchHandler);

    // Each stops the node's actions first, so a fade cuts short the one before it.
    // All touch input of the engine off while a request waits, and on again.
    static void setTouchInput(bool enabled);
    static void fadeInNode(engine::Node* node, float seconds);
    static void fadeOutNode(engine::Node* node, float seconds);
    // Fades `node` in when it is `target`, else out when it is visible.
    static void fadeNodeExclusively(engine::Node* node, engine::Node* target, float seconds);

    // The frame of every window: a dimmed full-screen backdrop behind `content` that takes
    // every touch outside it (z-order -2), and the content scaled to 90% of the screen's
    // limiting side and centred (z-order -1).
    static void popupWindow(engine::Node* parent, engine::Node* content,
                            engine::ui::Widget::TouchCallback touchHandler);
    // The loaded layout, owned by `parent`; null, with nothing added, when it does not load.
    static engine::ui::Widget* popupWindowFromJsonFile(engine::Node* parent, const std::string& layoutFile,
                                                       engine::ui::Widget::TouchCallback touchHandler);

    static std::string deviceID();
    static void iabPurchase(const std::string& productId, const std::string& payload, IabConsumeCallback callback);
    static bool shareFacebookAndroid();
    // The one message entry from the platform side: "name:arg,arg".
    static void onJavaCallback(const std::string& message);

    // Kept after each result, so a later result reaches the last callback set.
    static inline IabConsumeCallback _iabConsumeCallback = nullptr;

private:
    static void reportIabResult(const std::vector<std::string>& arguments);
};
