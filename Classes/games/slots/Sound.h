#pragma once

#include "games/slots/SlotsComponent.h"

#include <memory>
#include <string>

// The machine's sound effects, loaded for the life of a slots room. Effects asked for while
// they are not loaded are skipped, so a widget made outside the room plays nothing.
class SlotsComponent::Sound {
public:
    static constexpr const char* Sound_Name_Line1 = "Sound/Slots/line1.mp3";
    static constexpr const char* Sound_Name_Line2 = "Sound/Slots/line2.mp3";
    static constexpr const char* Sound_Name_Line3 = "Sound/Slots/line3.mp3";
    static constexpr const char* Sound_Name_Lose = "Sound/Slots/lose.mp3";
    static constexpr const char* Sound_Name_OnStartBtn = "Sound/Slots/onStartBtn.mp3";
    static constexpr const char* Sound_Name_ReelStop = "Sound/Slots/reelStop.mp3";
    static constexpr const char* Sound_Name_ReelWildStop = "Sound/Slots/reelWildStop.mp3";
    static constexpr const char* Sound_Name_Win1 = "Sound/Slots/win1.mp3";
    static constexpr const char* Sound_Name_Win2 = "Sound/Slots/win2.mp3";
    static constexpr const char* Sound_Name_Win3 = "Sound/Slots/win3.mp3";
    static constexpr const char* kAll[] = {
        Sound_Name_Line1,    Sound_Name_Line2,        Sound_Name_Line3, Sound_Name_Lose, Sound_Name_OnStartBtn,
        Sound_Name_ReelStop, Sound_Name_ReelWildStop, Sound_Name_Win1,  Sound_Name_Win2, Sound_Name_Win3};

    static Sound& getInstance();
    static void destroy();

    void preloadAll();
    void unloadAll();
    void stopAll();
    void playSound(const std::string& fileName);
    bool isLoaded() const { return _loaded; }

private:
    Sound() = default;

    static inline std::unique_ptr<Sound> _instance;
    bool _loaded = false;
};
