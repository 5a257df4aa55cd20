#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// The fields of a profile edit that the player sent; absent ones stay as they are.
struct ProfileChange {
    std::optional<std::int32_t> face;
    std::optional<std::string> nickname;
    std::optional<std::string> birthday;
    std::optional<std::int32_t> sex;
    std::optional<std::string> city;
    std::optional<std::string> signature;
};

} // namespace server
