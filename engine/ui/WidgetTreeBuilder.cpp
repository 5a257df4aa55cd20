// WidgetTreeBuilder
//   class table        built-in class names and their factories
//   class properties   one reader per built-in class, applied to every widget of that class
//                      or derived from it (so custom classes get them too)
//   common properties  geometry, look, identity, touch
//   tree               building a widget and its children, error paths

#include "engine/ui/WidgetTreeBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutPicture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

#include <functional>
#include <map>

namespace engine::ui {

namespace {

using TextureResType = Widget::TextureResType;

// ---- class table ----

template <class T>
RefPtr<Widget> make() {
    // Converts to the base pointer so that the factories of all classes share one signature and
    // fit in one table.
    return RefPtr<Widget>(T::create());
}

const std::map<std::string, std::function<RefPtr<Widget>()>>& builtInClasses() {
    // Built once, on the first lookup. "Layout" and "Panel" are two names for the same class.
    static const std::map<std::string, std::function<RefPtr<Widget>()>> classes = {
        {"Widget", make<Widget>},         {"Layout", make<Layout>},         {"Panel", make<Layout>},
        {"ScrollView", make<ScrollView>}, {"ListView", make<ListView>},     {"PageView", make<PageView>},
        {"Button", make<Button>},         {"ImageView", make<ImageView>},   {"Text", make<Text>},
        {"TextField", make<TextField>},   {"TextBMFont", make<TextBMFont>}, {"TextAtlas", make<TextAtlas>},
        {"LoadingBar", make<LoadingBar>}, {"Slider", make<Slider>},         {"CheckBox", make<CheckBox>},
    };
    return classes;
}

// ---- class properties ----

TextHAlignment readHAlign(const LayoutProperties& p, TextHAlignment fallback) {
    // The choice comes back as a number and is cast to the enum, so the names must stand in the
    // enum's order: "right" is third and has to match the value 2. The fallback makes the same
    // trip the other way.
    return static_cast<TextHAlignment>(p.getChoice("hAlign", {"left", "center", "right"}, static_cast<int>(fallback)));
}

TextVAlignment readVAlign(const LayoutProperties& p, TextVAlignment fallback) {
    // The same rule holds here: "top", "center" and "bottom" must follow the order of
    // TextVAlignment.
    return static_cast<TextVAlignment>(p.getChoice("vAlign", {"top", "center", "bottom"}, static_cast<int>(fallback)));
}

// The pictures of one widget share one kind: all files or all atlas frames.
struct PictureSet {
    // One entry per key asked for, in the order of the keys, whether or not the layout gives that
    // picture. Callers rely on this when they pick names by index.
    std::vector<std::string> names;
    TextureResType type = TextureResType::LOCAL;
    // Set when at least one picture was given; until then type is just its default.
    bool any = false;
};

// Reads several picture properties in one go and checks that they agree on their kind. Absent keys
// take a slot in names but have no say in the kind. For example, "normal" as a file and "disabled"
// as an atlas frame, with no "pressed", gives three slots and a failure for mixing.
PictureSet readPictures(const LayoutProperties& p, std::initializer_list<const char*> keys) {
    PictureSet set;
    bool mixed = false;
    for (const char* key : keys) {
        LayoutPicture picture;
        const bool present = LayoutPicture::read(p, key, picture);
        set.names.push_back(present ? picture.name : "");
        if (!present)
            continue;
        // The set.any test keeps the first picture found from being compared with the default
        // type.
        mixed = mixed || (set.any && picture.type != set.type);
        set.type = picture.type;
        set.any = true;
    }
    // Reported after the loop, so names has its full length even then. The caller carries on with
    // the set; buildWidget sees the failure later and drops the widget.
    if (mixed)
        p.fail("the pictures of one widget must all be files or all atlas frames");
    return set;
}

void applyLayout(Layout& layout, const LayoutProperties& p) {
    // Giving a colour is enough to get a solid background; the layout needs no separate property
    // for the fill type.
    if (p.has("backgroundColor")) {
        layout.setBackGroundColor(p.getColor3B("backgroundColor", Color3B::white()));
        layout.setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    }
    if (p.has("backgroundOpacity"))
        layout.setBackGroundColorOpacity(p.getByte("backgroundOpacity", 255));
    if (p.has("backgroundScale9"))
        layout.setBackGroundImageScale9Enabled(p.getBool("backgroundScale9", false));
    if (p.has("backgroundCapInsets"))
        layout.setBackGroundImageCapInsets(p.getRect("backgroundCapInsets", {}));
    LayoutPicture picture;
    // The name and the kind travel together, because the same string can mean a file or an atlas
    // frame.
    if (LayoutPicture::read(p, "backgroundImage", picture))
        layout.setBackGroundImage(picture.name, picture.type);
    if (p.has("clipping"))
        layout.setClippingEnabled(p.getBool("clipping", false));
}

void applyScrollView(ScrollView& view, const LayoutProperties& p) {
    if (p.has("direction")) {
        // The names must follow the order of ScrollView::Direction, since the chosen position is
        // cast to it. The view's current direction serves as the fallback.
        view.setDirection(static_cast<ScrollView::Direction>(
            p.getChoice("direction", {"vertical", "horizontal", "both"}, static_cast<int>(view.getDirection()))));
    }
    if (p.has("bounce"))
        view.setBounceEnabled(p.getBool("bounce", false));
}

void applyListView(ListView& list, const LayoutProperties& p) {
    if (p.has("itemsMargin"))
        list.setItemsMargin(p.getFloat("itemsMargin", 0));
    if (p.has("gravity")) {
        // Six names, again in the enum's order. Inserting one in the middle shifts the meaning of
        // those after it unless the enum changes too.
        list.setGravity(static_cast<ListView::Gravity>(
            p.getChoice("gravity", {"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"},
                        static_cast<int>(list.getGravity()))));
    }
}

void applyButton(Button& button, const LayoutProperties& p) {
    if (p.has("scale9"))
        button.setScale9Enabled(p.getBool("scale9", false));
    if (p.has("capInsets"))
        button.setCapInsets(p.getRect("capInsets", {}));
    // The order of the keys is the order of the arguments to loadTextures below, so change the two
    // together.
    const PictureSet pictures = readPictures(p, {"normal", "pressed", "disabled"});
    // One call sets all three pictures. A layout that gives none skips it and leaves alone what a
    // custom class's factory may have loaded.
    if (pictures.any)
        button.loadTextures(pictures.names[0], pictures.names[1], pictures.names[2], pictures.type);
    if (p.has("titleFont"))
        button.setTitleFontName(p.getString("titleFont"));
    if (p.has("titleFontSize"))
        button.setTitleFontSize(p.getFloat("titleFontSize", button.getTitleFontSize()));
    if (p.has("titleColor"))
        button.setTitleColor(p.getColor3B("titleColor", Color3B::white()));
    if (p.has("title"))
        button.setTitleText(p.getString("title"));
}

void applyImageView(ImageView& image, const LayoutProperties& p) {
    if (p.has("scale9"))
        image.setScale9Enabled(p.getBool("scale9", false));
    if (p.has("capInsets"))
        image.setCapInsets(p.getRect("capInsets", {}));
    LayoutPicture picture;
    if (LayoutPicture::read(p, "image", picture))
        image.loadTexture(picture.name, picture.type);
}

void applyText(Text& text, const LayoutProperties& p) {
    if (p.has("font"))
        text.setFontName(p.getString("font"));
    if (p.has("fontSize"))
        text.setFontSize(p.getFloat("fontSize", text.getFontSize()));
    if (p.has("textColor"))
        text.setTextColor(p.getColor4B("textColor", text.getTextColor()));
    // No has() test is needed for the alignments: the fallback is the current value, so an absent
    // key just sets the same alignment again.
    text.setTextHorizontalAlignment(readHAlign(p, text.getTextHorizontalAlignment()));
    text.setTextVerticalAlignment(readVAlign(p, text.getTextVerticalAlignment()));
    if (p.has("text"))
        text.setString(p.getString("text"));
}

void applyTextField(TextField& field, const LayoutProperties& p) {
    if (p.has("font"))
        field.setFontName(p.getString("font"));
    if (p.has("fontSize"))
        field.setFontSize(p.getFloat("fontSize", field.getFontSize()));
    if (p.has("textColor"))
        field.setTextColor(p.getColor4B("textColor", field.getTextColor()));
    if (p.has("placeholderColor"))
        field.setPlaceHolderColor(p.getColor4B("placeholderColor", {}));
    // Here the fallback is a fixed value instead of the field's current one, so without the has()
    // test an absent key would overwrite an alignment set by a factory.
    if (p.has("hAlign"))
        field.setTextHorizontalAlignment(readHAlign(p, TextHAlignment::LEFT));
    if (p.has("vAlign"))
        field.setTextVerticalAlignment(readVAlign(p, TextVAlignment::CENTER));
    if (p.has("maxLength")) {
        // The presence of "maxLength" switches the limit on; there is no separate property for it.
        field.setMaxLengthEnabled(true);
        field.setMaxLength(p.getInt("maxLength", 0));
    }
    if (p.has("password"))
        field.setPasswordEnabled(p.getBool("password", false));
    if (p.has("passwordChar"))
        field.setPasswordStyleText(p.getString("passwordChar"));
    if (p.has("placeholder"))
        field.setPlaceHolder(p.getString("placeholder"));
    if (p.has("text"))
        field.setString(p.getString("text"));
}

void applyTextBMFont(TextBMFont& text, const LayoutProperties& p) {
    if (p.has("font"))
        text.setFntFile(p.getString("font"));
    if (p.has("text"))
        text.setString(p.getString("text"));
}

void applyTextAtlas(TextAtlas& text, const LayoutProperties& p) {
    // An atlas text takes its string, picture, cell size and first character in a single call, so
    // the values are collected first instead of being applied one by one.
    const std::string charMap = p.getString("charMap");
    const int width = p.getInt("itemWidth", 0);
    const int height = p.getInt("itemHeight", 0);
    const std::string startChar = p.getString("startChar", "0");
    // Without a "charMap" nothing is applied, the "text" property included.
    if (!charMap.empty())
        text.setProperty(p.getString("text"), charMap, width, height, startChar);
}

void applyLoadingBar(LoadingBar& bar, const LayoutProperties& p) {
    if (p.has("scale9"))
        bar.setScale9Enabled(p.getBool("scale9", false));
    if (p.has("capInsets"))
        bar.setCapInsets(p.getRect("capInsets", {}));
    if (p.has("direction")) {
        // The key "direction" is shared with scroll views but has its own names here, in the order
        // of LoadingBar::Direction.
        bar.setDirection(static_cast<LoadingBar::Direction>(
            p.getChoice("direction", {"left", "right"}, static_cast<int>(bar.getDirection()))));
    }
    LayoutPicture picture;
    if (LayoutPicture::read(p, "image", picture))
        bar.loadTexture(picture.name, picture.type);
    if (p.has("percent"))
        bar.setPercent(p.getFloat("percent", 0));
}

void applySlider(Slider& slider, const LayoutProperties& p) {
    if (p.has("scale9"))
        slider.setScale9Enabled(p.getBool("scale9", false));
    if (p.has("capInsets"))
        slider.setCapInsets(p.getRect("capInsets", {}));
    // These five keys are addressed by index below: 0 is the bar, 1 the progress bar, and 2 to 4
    // the ball in its normal, pressed and disabled looks.
    const PictureSet pictures = readPictures(p, {"bar", "progressBar", "ball", "ballPressed", "ballDisabled"});
    // Bar, progress bar and ball load separately, so a layout may replace one and leave the
    // others.
    if (!pictures.names[0].empty())
        slider.loadBarTexture(pictures.names[0], pictures.type);
    if (!pictures.names[1].empty())
        slider.loadProgressBarTexture(pictures.names[1], pictures.type);
    // The pressed and disabled balls go in with the normal one; they are used only when "ball"
    // itself has a name.
    if (!pictures.names[2].empty()) {
        slider.loadSlidBallTextures(pictures.names[2], pictures.names[3], pictures.names[4], pictures.type);
    }
    // A whole number here, while a loading bar reads its percent as a float.
    if (p.has("percent"))
        slider.setPercent(p.getInt("percent", 0));
}

void applyCheckBox(CheckBox& box, const LayoutProperties& p) {
    // The keys stand in the argument order of loadTextures, which puts the cross before the two
    // disabled pictures.
    const PictureSet pictures =
        readPictures(p, {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled"});
    if (pictures.any) {
        box.loadTextures(pictures.names[0], pictures.names[1], pictures.names[2], pictures.names[3], pictures.names[4],
                         pictures.type);
    }
    if (p.has("selected"))
        box.setSelected(p.getBool("selected", false));
}

// Runs a reader only if the widget is a T or derives from it. The test looks at the object's real
// type, so a custom class built on Button gets the Button properties with no entry of its own.
template <class T>
void applyIf(Widget& widget, const LayoutProperties& p, void (*apply)(T&, const LayoutProperties&)) {
    if (auto* typed = dynamic_cast<T*>(&widget))
        apply(*typed, p);
}

// Tries every reader in turn instead of stopping at the first match, because one widget can be
// several of these classes. Keep a base class ahead of the classes derived from it, so that the
// more specific reader has the last word.
void applyClassProperties(Widget& widget, const LayoutProperties& p) {
    applyIf<Layout>(widget, p, applyLayout);
    applyIf<ScrollView>(widget, p, applyScrollView);
    applyIf<ListView>(widget, p, applyListView);
    applyIf<Button>(widget, p, applyButton);
    applyIf<ImageView>(widget, p, applyImageView);
    applyIf<Text>(widget, p, applyText);
    applyIf<TextField>(widget, p, applyTextField);
    applyIf<TextBMFont>(widget, p, applyTextBMFont);
    applyIf<TextAtlas>(widget, p, applyTextAtlas);
    applyIf<LoadingBar>(widget, p, applyLoadingBar);
    applyIf<Slider>(widget, p, applySlider);
    applyIf<CheckBox>(widget, p, applyCheckBox);
}

// ---- common properties ----

// Texts size themselves: "size" is the text area of labels and fields, and ignored by
// bitmap-font and atlas texts.
void applySize(Widget& widget, const Size& size) {
    // The tests go by real type, so a custom class derived from a text is sized as that text.
    if (auto* text = dynamic_cast<Text*>(&widget)) {
        text->setTextAreaSize(size);
    } else if (auto* field = dynamic_cast<TextField*>(&widget)) {
        field->setTextAreaSize(size);
    } else if (!dynamic_cast<TextBMFont*>(&widget) && !dynamic_cast<TextAtlas*>(&widget)) {
        widget.setContentSize(size);
    }
}

// Only what the layout gives: a custom class's factory may have set its own defaults.
void applyCommonProperties(Widget& widget, const LayoutProperties& p) {
    if (p.has("name"))
        widget.setName(p.getString("name"));
    if (p.has("tag"))
        widget.setTag(p.getInt("tag", Node::INVALID_TAG));
    if (p.has("anchor"))
        widget.setAnchorPoint(p.getVec2("anchor", widget.getAnchorPoint()));
    if (p.has("size"))
        applySize(widget, p.getSize("size", widget.getContentSize()));
    if (p.has("position"))
        widget.setPosition(p.getVec2("position", widget.getPosition()));
    if (p.has("scale")) {
        // The current scale of each axis is the fallback, so a factory's uneven scale is not
        // flattened to one number.
        const Vec2 scale = p.getScale("scale", {widget.getScaleX(), widget.getScaleY()});
        widget.setScale(scale.x, scale.y);
    }
    if (p.has("rotation"))
        widget.setRotation(p.getFloat("rotation", widget.getRotation()));
    if (p.has("visible"))
        widget.setVisible(p.getBool("visible", true));
    if (p.has("opacity"))
        widget.setOpacity(p.getByte("opacity", 255));
    if (p.has("color"))
        widget.setColor(p.getColor3B("color", Color3B::white()));
    if (p.has("zOrder"))
        widget.setLocalZOrder(p.getInt("zOrder", 0));
    if (p.has("touchEnabled"))
        widget.setTouchEnabled(p.getBool("touchEnabled", false));
    // This also sets brightness and drops the highlight when disabling. The class properties are
    // applied by now, so the change of look comes after the pictures were given.
    if (p.has("enabled"))
        widget.setEnabled(p.getBool("enabled", true));
    // The inner size can only be set once the view has its own size.
    if (auto* view = dynamic_cast<ScrollView*>(&widget); view && p.has("innerSize")) {
        view->setInnerContainerSize(p.getSize("innerSize", view->getInnerContainerSize()));
    }
}

// Names a child for error messages. A child with a name uses it; any other is told apart by its
// index and class. Under "Frame", the unnamed third child of class Button becomes
// "Frame/#2:Button", counting from zero.
std::string childPath(const std::string& parentPath, size_t index, const LayoutProperties& child) {
    const Value& name = child.get("name");
    // The type is checked first because the path is built before the child's properties are
    // validated, and the name may be of any type here.
    const std::string segment =
        name.getType() == Value::Type::String && !name.asString().empty()
            ? name.asString()
            : std::string("#").append(std::to_string(index)).append(":").append(child.get("class").asString());
    return parentPath + "/" + segment;
}

} // namespace

// ---- tree ----

RefPtr<Widget> WidgetTreeBuilder::build(const LayoutProperties& root) {
    // The name is only looked at for the path; applyCommonProperties is what sets it on the
    // widget.
    const Value& name = root.get("name");
    const bool named = name.getType() == Value::Type::String && !name.asString().empty();
    return buildWidget(root, named ? name.asString() : "(root)");
}

// Records the first message only and returns null, so that callers can write "return fail(...)".
RefPtr<Widget> WidgetTreeBuilder::fail(const std::string& path, const std::string& message) {
    if (_error.empty())
        _error = "widget " + path + ": " + message;
    return nullptr;
}

// Looks up custom classes first, so a custom class may replace a built-in one of the same name. On
// return, custom points into the caller's map, or is null for a built-in or unknown class;
// buildWidget uses that to choose its error message.
RefPtr<Widget> WidgetTreeBuilder::create(const std::string& className, const CustomClass*& custom) {
    custom = nullptr;
    if (const auto found = _customClasses.find(className); found != _customClasses.end()) {
        custom = &found->second;
        // A custom class registered without a factory gives null, with custom still set.
        return found->second.factory ? found->second.factory() : nullptr;
    }
    const auto& classes = builtInClasses();
    const auto found = classes.find(className);
    return found == classes.end() ? nullptr : found->second();
}

// Builds one widget with its whole subtree, or returns null with the error recorded. A half-built
// widget is held only by the local RefPtr on the failure paths here, which lets go of it on
// return.
RefPtr<Widget> WidgetTreeBuilder::buildWidget(const LayoutProperties& properties, const std::string& path) {
    const std::string className = properties.getString("class");
    // Checked before the empty test, so a "class" that could not be read gives its own message
    // instead of being called missing.
    if (!properties.ok())
        return fail(path, properties.error());
    if (className.empty())
        return fail(path, "property \"class\" is missing");

    const CustomClass* custom = nullptr;
    RefPtr<Widget> widget = create(className, custom);
    if (!widget)
        return fail(path, custom ? "the factory of custom class \"" + className + "\" made nothing"
                                 : "unknown class \"" + className + "\"");

    // Class properties come before common ones, and both before the custom reader, so the reader
    // can override anything the layout set.
    applyClassProperties(*widget, properties);
    applyCommonProperties(*widget, properties);
    const LayoutProperties customObject = properties.getObject("custom");
    // The reader is skipped once a property has failed, and it runs before any child exists, so it
    // cannot look children up.
    if (custom && custom->reader && properties.ok())
        custom->reader(widget.get(), customObject);
    // The readers above do not stop at a bad value; the failure stays in properties and is picked
    // up here once for all of them.
    if (!properties.ok())
        return fail(path, properties.error());

    // No fail() here: addChildren has already recorded the error, with the path of the widget that
    // caused it.
    if (!addChildren(*widget, properties, path))
        return nullptr;
    return widget;
}

bool WidgetTreeBuilder::addChildren(Widget& parent, const LayoutProperties& properties, const std::string& path) {
    const auto children = properties.getObjectArray("children");
    if (!properties.ok()) {
        fail(path, properties.error());
        return false;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // The recursion builds a child completely before it is attached, so children join their
        // parent in file order, each with its own subtree in place.
        RefPtr<Widget> child = buildWidget(children[i], childPath(path, i, children[i]));
        if (!child)
            return false;
        // Lists and pages take children through their own functions, as items and pages. The
        // parent's real type decides, so custom classes derived from them are covered.
        if (auto* list = dynamic_cast<ListView*>(&parent)) {
            list->pushBackCustomItem(child);
        } else if (auto* pages = dynamic_cast<PageView*>(&parent)) {
            pages->addPage(child);
        } else {
            // For a clipping panel or a scroll view addChild itself finds the node that holds the
            // content.
            parent.addChild(child);
        }
    }
    return true;
}

} // namespace engine::ui
