/*
 * Turns the "animations" array of a layout file into LayoutAnimation objects, working down from
 * animation to track to key frame. The property objects taken from one file share a single error
 * text, so a failure in a key frame can be read through the track's object, and the callers only
 * add the place where it happened. The widget tree must already be built below the root, because
 * track targets are looked up while reading. Finished animations are collected first and handed to
 * the root only when the whole array has been read.
 */
#include "engine/ui/LayoutAnimationReader.h"

#include "engine/ui/Helper.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutPicture.h"

#include <algorithm>
#include <set>

namespace engine::ui {

namespace {

using Property = LayoutAnimation::Property;

// The order must match the Property enum, since readTrack() casts the index found here straight to
// it: "opacity" is at index 3, which is Property::OPACITY.
constexpr std::initializer_list<const char*> kPropertyNames = {"position", "scale",   "rotation",
                                                               "opacity",  "visible", "picture"};

// Reads the key frame's value for the track's property; false when it is missing or malformed.
bool readValue(const LayoutProperties& p, Property property, LayoutAnimation::KeyFrame& key) {
    if (!p.has("value")) {
        p.fail("property \"value\" is missing");
        return false;
    }
    switch (property) {
    case Property::POSITION: key.value = p.getVec2("value", {}); break;
    case Property::SCALE: key.value = p.getScale("value", {1, 1}); break;
    case Property::ROTATION: key.value.x = p.getFloat("value", 0); break;
    case Property::OPACITY: key.value.x = p.getByte("value", 255); break;
    case Property::VISIBLE: key.visible = p.getBool("value", true); break;
    case Property::PICTURE: {
        LayoutPicture picture;
        if (LayoutPicture::read(p, "value", picture)) {
            key.picture = picture.name;
            key.pictureType = picture.type;
        }
        break;
    }
    }
    return p.ok();
}

bool readKeyFrame(const LayoutProperties& p, Property property, float unitTime, LayoutAnimation::KeyFrame& key) {
    const bool byFrame = p.has("frame");
    // Equal answers mean that both keys are present or both are absent, and either case is
    // refused.
    if (byFrame == p.has("time")) {
        p.fail("a key frame needs exactly one of \"frame\" and \"time\"");
        return false;
    }
    // Times are stored as frames: 0.5 seconds at a unit time of 1/60 becomes frame 30. The
    // division relies on readAnimation() having refused unit times of 0 or less.
    const float at = byFrame ? p.getFloat("frame", 0) : p.getFloat("time", 0) / unitTime;
    if (p.ok() && at < 0)
        p.fail("key frames cannot come before the start");
    key.frame = at;
    key.tween = p.getBool("tween", true);
    return p.ok() && readValue(p, property, key);
}

std::string trackPlace(const std::string& animation, size_t track) {
    return "animation \"" + animation + "\" tracks[" + std::to_string(track) + "]";
}

// On failure the reason is in `p`; `problem` is filled only when a key frame was at fault and then
// names its index.
bool readTrack(const LayoutProperties& p, Widget& root, float unitTime, LayoutAnimation::Track& track,
               std::string& problem) {
    track.target = p.getString("target");
    track.property = static_cast<Property>(p.getChoice("property", kPropertyNames, 0));
    // getChoice() returns index 0 for a missing key, which would pass for "position", so absence
    // is checked separately.
    if (p.ok() && !p.has("property"))
        p.fail("property \"property\" is missing");
    // Playback silently skips a target it cannot find, so a misspelt name is reported here, at
    // load time.
    if (p.ok() && !track.target.empty() && !Helper::seekWidgetByName(&root, track.target)) {
        p.fail("no widget named \"" + track.target + "\" in the layout");
    }
    const auto frames = p.getObjectArray("frames");
    if (p.ok() && frames.empty())
        p.fail("a track needs key frames");
    if (!p.ok())
        return false;
    for (size_t i = 0; i < frames.size(); ++i) {
        LayoutAnimation::KeyFrame key;
        if (!readKeyFrame(frames[i], track.property, unitTime, key)) {
            problem = "frames[" + std::to_string(i) + "]: ";
            return false;
        }
        track.frames.push_back(std::move(key));
    }
    // The file may list key frames in any order, but playback searches them by binary search and
    // takes the last one as the end. A stable sort keeps the file's order for equal frames, so the
    // later entry is the one shown from that frame on.
    std::stable_sort(track.frames.begin(), track.frames.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return true;
}

RefPtr<LayoutAnimation> readAnimation(const LayoutProperties& p, Widget& root, std::string& error) {
    const std::string name = p.getString("name");
    if (p.ok() && name.empty())
        p.fail("property \"name\" is missing");
    const float unitTime = p.getFloat("unitTime", LayoutAnimation::kDefaultUnitTime);
    if (p.ok() && unitTime <= 0)
        p.fail("property \"unitTime\" must be above 0");
    const auto tracks = p.getObjectArray("tracks");
    if (!p.ok()) {
        error = "animation \"" + name + "\": " + p.error();
        return nullptr;
    }
    std::vector<LayoutAnimation::Track> read(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::string where;
        if (!readTrack(tracks[i], root, unitTime, read[i], where)) {
            // Gives, for example, `animation "Walk" tracks[1] frames[0]: ` followed by the reason,
            // or `animation "Walk" tracks[1]: ` when the track itself is wrong.
            error = trackPlace(name, i) + (where.empty() ? ": " : " " + where) + p.error();
            return nullptr;
        }
    }
    return LayoutAnimation::create(name, std::move(read), unitTime);
}

} // namespace

bool LayoutAnimationReader::read(const LayoutProperties& file, Widget& root, std::string& error) {
    const auto animations = file.getObjectArray("animations");
    if (!file.ok()) {
        error = file.error();
        return false;
    }
    std::vector<RefPtr<LayoutAnimation>> made;
    std::set<std::string> names;
    for (const auto& properties : animations) {
        RefPtr<LayoutAnimation> animation = readAnimation(properties, root, error);
        if (!animation)
            return false;
        // Names must differ because an animation's timer key is built from its name; two with the
        // same name on one root would share a key.
        if (!names.insert(animation->getName()).second) {
            error = "animation \"" + animation->getName() + "\": another animation has the same name";
            return false;
        }
        made.push_back(std::move(animation));
    }
    for (auto& animation : made)
        root.addLayoutAnimation(std::move(animation));
    return true;
}

} // namespace engine::ui
