/*
 * Fingerprints the running scene by hashing the JSON text of its dump, once as a whole and once
 * per node without its children. Both the fingerprint and the search for a difference flatten the
 * dump in the same order, so a node's place in that order is the place of its digits in the
 * recorded string. A change to the hash, the JSON text or the order makes existing recordings
 * differ.
 */
#include "SceneHash.h"

#include "NodeDump.h"

#include "engine/base/Director.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The recorded string has no separators; firstDifference cuts it by this width, so both sides must
// use the same one.
constexpr std::size_t kNodeDigits = 8;
constexpr std::size_t kShownLength = 160;

// FNV-1a: stable across builds and machines, unlike std::hash.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Text that is not valid UTF-8 is replaced rather than thrown on, so an odd label cannot stop a
// recording or a replay.
std::string textOf(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The width is a minimum, padded with zeros: 0x1a with 8 digits gives "0000001a". Callers wanting
// eight digits therefore mask the value to 32 bits first. The buffer holds the longest result, 16
// digits and the closing zero.
std::string hex(std::uint64_t value, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// What the node shows, its children left out.
Json ownPart(const Json& node) {
    // Works on a copy, as the dump is still needed whole. Without the children, a changed label
    // alters its own hash and not those of all its ancestors.
    Json own = node;
    own.erase("children");
    return own;
}

// Points into the dump, which has to outlive the list of visits.
struct Visit {
    const Json* node;
    std::string path;
};

// Every node of the dump, parents before their children, with its path of names from the scene.
void flatten(const Json& node, const std::string& parentPath, std::vector<Visit>& out) {
    // The root goes by its class and the others by their names; a nameless node shows its class in
    // brackets, as in "MainScene/(Label)".
    const std::string name = node.value("name", "");
    std::string path = parentPath.empty() ? node.value("class", "") : parentPath + "/" + name;
    if (!parentPath.empty() && name.empty())
        path += "(" + node.value("class", "") + ")";
    out.push_back({&node, path});
    const auto children = node.find("children");
    if (children == node.end())
        return;
    for (const Json& child : *children)
        flatten(child, path, out);
}

Json runningDump() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? NodeDump::describe(*scene) : Json();
}

} // namespace

SceneHash::Print SceneHash::ofRunningScene() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return {};
    const Json dump = NodeDump::describe(*scene);
    std::vector<Visit> nodes;
    flatten(dump, "", nodes);
    Print print{scene->getDescription(), hex(fnv1a(textOf(dump)), 16), ""};
    for (const Visit& visit : nodes)
        print.nodes += hex(fnv1a(textOf(ownPart(*visit.node))) & 0xffffffffu, kNodeDigits);
    return print;
}

std::string SceneHash::firstDifference(const std::string& recordedNodes) {
    const Json dump = runningDump();
    std::vector<Visit> nodes;
    if (!dump.is_null())
        flatten(dump, "", nodes);
    const std::size_t recordedCount = recordedNodes.size() / kNodeDigits;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string own = hex(fnv1a(textOf(ownPart(*nodes[i].node))) & 0xffffffffu, kNodeDigits);
        // Compares by position: node 2 against characters 16 to 23. A node added in the middle
        // shifts the later ones, so the first mismatch is where to look.
        if (i < recordedCount && recordedNodes.compare(i * kNodeDigits, kNodeDigits, own) == 0)
            continue;
        const std::string shown = textOf(ownPart(*nodes[i].node)).substr(0, kShownLength);
        const std::string where = i < recordedCount ? "differs" : "is one the recording did not show";
        return "the first node that " + where + " is " + nodes[i].path + ", now " + shown;
    }
    // Every node now shown matched, so the recorded ones left over are missing from the end of the
    // list.
    if (nodes.size() < recordedCount)
        return "the recording showed " + std::to_string(recordedCount) + " nodes, the replay " +
               std::to_string(nodes.size());
    return "every node shows what it did (the nodes' order or a part of the dump outside them differs)";
}
