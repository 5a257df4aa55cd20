#pragma once

#include <string>

// The desktop's stand-in for a phone's device identity: a random identity made on first use
// and kept in the user's data folder, so the same desktop logs in as the same device.
class DeviceIdentity {
public:
    // Reads the identity from `file`, creating it (owner-only) when missing or unreadable.
    static std::string loadOrCreate(const std::string& file);
};
