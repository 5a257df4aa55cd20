#pragma once

#include "core/LocalizationNode.h"
#include "engine/ui/ImageView.h"

#include <string>

// A layout picture drawn once per language: the file "<baseName>_<language>.png", reloaded on
// every language switch.
class ImageViewWrapper : public LocalizationNode {
public:
    ImageViewWrapper() = default;

    void wrap(engine::Node* root, const std::string& name, const std::string& baseName);
    void wrap(engine::ui::ImageView* image, const std::string& baseName);
    void refresh() override;

    engine::ui::ImageView* getImage() const { return _image.get(); }
    // The picture of the current language.
    std::string picturePath() const;

private:
    engine::RefPtr<engine::ui::ImageView> _image;
    std::string _baseName;
};
