#pragma once

#include "engine/base/Node.h"

#include <functional>
#include <string>

namespace engine {

// A picture button: a normal picture, one shown while pressed and one shown while disabled
// (each falls back to the normal picture when not given). A Menu reports touches to it; the
// callback runs when a touch that began on the item is released on it. The content size is
// the normal picture's; the anchor starts at the centre.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        Callback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, Callback callback = nullptr);

    void setCallback(Callback callback) { _callback = std::move(callback); }

    // The pictures are children of the item; replacing one replaces the child.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    template <class T>
    void setNormalImage(const RefPtr<T>& image) {
        setNormalImage(static_cast<Node*>(image.get()));
    }
    template <class T>
    void setSelectedImage(const RefPtr<T>& image) {
        setSelectedImage(static_cast<Node*>(image.get()));
    }
    template <class T>
    void setDisabledImage(const RefPtr<T>& image) {
        setDisabledImage(static_cast<Node*>(image.get()));
    }
    Node* getNormalImage() const { return _normal.get(); }
    Node* getSelectedImage() const { return _selected.get(); }
    Node* getDisabledImage() const { return _disabled.get(); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _isSelected; }

    // Touch phases as the menu reports them.
    void selected();
    void unselected();
    void activate();

protected:
    MenuItemImage();

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void showCurrentImage();

    RefPtr<Node> _normal;
    RefPtr<Node> _selected;
    RefPtr<Node> _disabled;
    Callback _callback;
    bool _enabled = true;
    bool _isSelected = false;
};

} // namespace engine
