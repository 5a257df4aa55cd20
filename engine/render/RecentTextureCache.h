#pragma once

#include "engine/2d/Texture2D.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

// What a renderer derives once from each picture it draws (a premultiplied copy, a GPU
// texture), kept while the picture is drawn and dropped once it has not been for kFramesKept
// frames, so that pictures made for texts that keep changing do not pile up.
template <class Value>
class RecentTextureCache {
public:
    static constexpr uint64_t kFramesKept = 120;

    // The value for `texture`, made by `make(PixelView)` on its first use; null when the
    // picture cannot be decoded.
    template <class Make>
    const Value* valueFor(Texture2D& texture, Make&& make) {
        if (auto found = _slots.find(&texture); found != _slots.end()) {
            found->second.lastUsed = _frame;
            return &found->second.value;
        }
        const PixelView view = texture.getPixels();
        if (!view.data || view.width <= 0 || view.height <= 0)
            return nullptr;
        Slot& slot = _slots[&texture];
        slot.texture = RefPtr<Texture2D>(&texture);
        slot.value = make(view);
        slot.lastUsed = _frame;
        return &slot.value;
    }

    // Starts a frame; each value not used in the last kFramesKept frames goes to `drop`, then
    // out of the cache.
    template <class Drop>
    void beginFrame(Drop&& drop) {
        ++_frame;
        std::erase_if(_slots, [&](const auto& item) {
            if (item.second.lastUsed + kFramesKept >= _frame)
                return false;
            drop(item.second.value);
            return true;
        });
    }

    template <class Visit>
    void forEachValue(Visit&& visit) const {
        for (const auto& [key, slot] : _slots)
            visit(slot.value);
    }

private:
    struct Slot {
        RefPtr<Texture2D> texture; // keeps the key's address from being reused
        Value value;
        uint64_t lastUsed = 0;
    };

    std::unordered_map<const Texture2D*, Slot> _slots;
    uint64_t _frame = 0;
};

} // namespace engine
