/*
 * Turns a live node tree into JSON. What a node shows is found by class: probes, plain functions
 * that each test for one class with dynamic_cast, are tried in a fixed order, and the first to
 * answer gives the text or the picture. A probe returns an empty optional when it has nothing to
 * say; a string, even an empty one, is an answer and ends the search. describe joins both lookups
 * to the node's common properties and calls itself for the children, so the output nests as the
 * tree does.
 */
#include "NodeDump.h"

#include "engine/2d/Label.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

#include <cmath>

namespace {

using engine::Node;
using Probe = std::optional<std::string> (*)(const Node&);

// Hundredths are finer than any pixel and keep the answers short.
double rounded(float value) { return std::round(value * 100.0) / 100.0; }

// Makes a probe out of a class and one of its string getters, for classes whose answer is a single
// call. The cast also accepts classes derived from T, which is why the order of a probe list
// matters.
template <class T, auto Getter>
std::optional<std::string> shown(const Node& node) {
    const auto* typed = dynamic_cast<const T*>(&node);
    if (!typed)
        return std::nullopt;
    return std::string((typed->*Getter)());
}

// What was typed (masked in a password field), without the caret; the placeholder is
// reported on its own.
std::optional<std::string> fieldText(const Node& node) {
    const auto* field = dynamic_cast<const engine::ui::TextField*>(&node);
    if (!field)
        return std::nullopt;
    return field->isShowingPlaceHolder() ? std::string() : field->getDisplayedText();
}

// Without a title renderer the button has no "text" at all, rather than an empty one.
std::optional<std::string> buttonTitle(const Node& node) {
    const auto* button = dynamic_cast<const engine::ui::Button*>(&node);
    if (!button || !button->getTitleRenderer())
        return std::nullopt;
    return button->getTitleText();
}

// The picture's own name is preferred, and the texture's name is the fallback. The texture is used
// without a null check, so this relies on a sprite that is not empty having one.
std::optional<std::string> spritePicture(const Node& node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || sprite->isEmpty())
        return std::nullopt;
    if (!sprite->getPictureName().empty())
        return sprite->getPictureName();
    return sprite->getTexture()->getName();
}

std::optional<std::string> particlePicture(const Node& node) {
    const auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node);
    if (!particles || !particles->getTexture())
        return std::nullopt;
    return particles->getTexture()->getName();
}

// Stops at the first probe that answers, so later probes never see that node.
std::optional<std::string> firstFound(const Node& node, std::initializer_list<Probe> probes) {
    for (const Probe probe : probes) {
        if (auto found = probe(node))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> NodeDump::textOf(const Node& node) {
    return firstFound(node, {
                                &fieldText,
                                &shown<engine::ui::Text, &engine::ui::Text::getString>,
                                &shown<engine::ui::TextBMFont, &engine::ui::TextBMFont::getString>,
                                &shown<engine::ui::TextAtlas, &engine::ui::TextAtlas::getString>,
                                &shown<engine::Label, &engine::Label::getString>,
                                &buttonTitle,
                            });
}

std::optional<std::string> NodeDump::pictureOf(const Node& node) {
    auto picture = firstFound(node, {
                                        &spritePicture,
                                        &shown<engine::Scale9Sprite, &engine::Scale9Sprite::getPictureName>,
                                        &shown<engine::ui::ImageView, &engine::ui::ImageView::getPictureName>,
                                        &shown<engine::ui::Button, &engine::ui::Button::getNormalPictureName>,
                                        &shown<engine::ui::LoadingBar, &engine::ui::LoadingBar::getPictureName>,
                                        &shown<engine::ui::Layout, &engine::ui::Layout::getBackGroundImageFile>,
                                        &particlePicture,
                                    });
    // An empty name means no picture here, while an empty text is kept as "". The test comes after
    // the search, so an empty name from an early probe is not replaced by a later one's answer.
    if (picture && picture->empty())
        return std::nullopt;
    return picture;
}

nlohmann::ordered_json NodeDump::describe(const Node& node) {
    // Null tells the calling describe to drop this node. Returning before the children are visited
    // is what removes the whole subtree.
    if (!node.isVisible())
        return nullptr;
    const engine::Rect box = node.getWorldBoundingBox();
    // The ordered JSON type keeps insertion order: these keys first, then the optional ones, then
    // "children".
    nlohmann::ordered_json out = {
        {"class", node.getDescription()},
        {"name", node.getName()},
        {"tag", node.getTag()},
        {"rect", {rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width), rounded(box.size.height)}},
        {"opacity", node.getDisplayedOpacity()},
    };
    if (auto text = textOf(node))
        out["text"] = *text;
    if (auto picture = pictureOf(node))
        out["picture"] = *picture;
    if (const auto* field = dynamic_cast<const engine::ui::TextField*>(&node);
        field && !field->getPlaceHolder().empty())
        out["placeholder"] = field->getPlaceHolder();
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : node.getChildren()) {
        // A visible node with no visible children still gets an empty array, so readers can rely
        // on the key.
        nlohmann::ordered_json described = describe(*child);
        if (!described.is_null())
            children.push_back(std::move(described));
    }
    out["children"] = std::move(children);
    return out;
}
