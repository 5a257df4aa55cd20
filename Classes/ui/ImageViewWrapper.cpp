/*
 * Shows the picture that belongs to the current language, building its path anew on each refresh;
 * wrapping loads it at once.
 */
#include "ui/ImageViewWrapper.h"

#include "core/Strings.h"
#include "engine/ui/Helper.h"

void ImageViewWrapper::wrap(engine::Node* root, const std::string& name, const std::string& baseName) {
    wrap(dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekWidgetByName(root, name)), baseName);
}

void ImageViewWrapper::wrap(engine::ui::ImageView* image, const std::string& baseName) {
    _image = engine::RefPtr<engine::ui::ImageView>(image);
    _baseName = baseName;
    refresh();
}

void ImageViewWrapper::refresh() {
    // With an empty base name the image keeps the picture it already has.
    if (!_image || _baseName.empty())
        return;
    _image->loadTexture(picturePath());
}

std::string ImageViewWrapper::picturePath() const {
    return _baseName + "_" + Strings::instance().getLanguage() + ".png";
}
