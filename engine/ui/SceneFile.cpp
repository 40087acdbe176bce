/*
 * Turns XML scene files into node trees and looping animations. A file is read and parsed once
 * into a prototype, which is kept and shared; `load` then builds fresh nodes from it on each call,
 * and `timeline` makes an action that plays its tracks. Parsing resolves element names to builder
 * functions and copies all text, so a prototype needs nothing of the XML document. Building goes
 * from parent to child, because percentages are measured against the parent's final size.
 */
#include "engine/ui/SceneFile.h"

#include <charconv>
#include <rapidxml/rapidxml.hpp>
#include <sstream>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"
#include "engine/core/StringMap.h"
#include "engine/io/Files.h"
#include "engine/io/XmlDepth.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace engine::scenes {
namespace {

using Xml = rapidxml::xml_node<>;

// Stands in as the root's parent: a root without a size gets this one, and its percentages are
// taken from it.
constexpr Size kSceneSize{1920, 1080};
// Bounds the recursion in reading and in building, both of which go one call deeper per level.
constexpr int kMaxDepth = 64;

// Splits at white space; runs of blanks count as one, and empty text gives no words.
std::vector<std::string> wordsOf(std::string_view text) {
    std::istringstream stream{std::string(text)};
    return {std::istream_iterator<std::string>(stream), {}};
}

// Reads the number at the front and ignores the rest, so "50%" gives 50 and "0.5:120" gives 0.5.
// Text that does not start with a number leaves the 0. The clamp also keeps the later casts to int
// within range.
float numberOf(std::string_view text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as numbers, so they have to be turned away here.
    return std::isfinite(value) ? std::clamp(value, -1e9f, 1e9f) : 0;
}

/// An attribute, read once as each kind of value that it could be.
struct Value {
    explicit Value(std::string_view given) : text(given) {
        const std::vector<std::string> words = wordsOf(given);
        // A single word serves for both places: "2" reads as 2 and 2, which lets a scale be given
        // once for both axes.
        for (std::size_t i = 0; i < 2 && !words.empty(); ++i) {
            const std::string& word = words[std::min(i, words.size() - 1)];
            numbers[i] = numberOf(word);
            isPercent[i] = word.ends_with('%');
        }
        // Unsigned, because eight hex digits such as ff800080 do not fit in a signed int.
        std::uint32_t digits = 0;
        if (given.starts_with('#')) {
            std::from_chars(given.data() + 1, given.data() + given.size(), digits, 16);
            // With more than six digits the last two are split off: "#ff800080" passes ff8000 and
            // 80 on. Text without the # keeps the default colour.
            color = given.size() > 7 ? Color::hex(static_cast<int>(digits >> 8), static_cast<int>(digits & 255))
                                     : Color::hex(static_cast<int>(digits));
        }
    }

    float number() const { return numbers[0]; }
    int integer() const { return static_cast<int>(numbers[0]); }
    bool flag() const { return text == "true"; }
    // Both places decide for themselves whether they are a percentage: "50% 20" in 1920 by 1080
    // gives (960, 20). Without a `whole`, percentages come to 0.
    Vec2 pair(Size whole = {}) const {
        return {isPercent[0] ? numbers[0] * whole.width / 100 : numbers[0],
                isPercent[1] ? numbers[1] * whole.height / 100 : numbers[1]};
    }
    Size size(Size whole = {}) const { return {pair(whole).x, pair(whole).y}; }
    /// The enumerator whose place in `names` is this word's, or the first.
    template <class Enum>
    Enum choice(std::initializer_list<std::string_view> names) const {
        // The names must stand in the enum's own order, counted from 0. An unknown word is found
        // at the end, and the remainder turns that into 0: with three names, 3 % 3.
        return static_cast<Enum>((std::find(names.begin(), names.end(), text) - names.begin()) % names.size());
    }

    std::string text;
    float numbers[2] = {};
    bool isPercent[2] = {};
    Color color;
};

struct Element;
using Builder = Ref<Node> (*)(const Element&);

// One element of the file, ready to be built any number of times. It owns its strings, as the XML
// text is gone by then.
struct Element {
    // Tells an absent attribute from an empty one, for callers whose default is not 0. If a name
    // is repeated, the first counts here.
    const Value* find(std::string_view name) const {
        for (const auto& [key, value] : attributes) {
            if (key == name) {
                return &value;
            }
        }
        return nullptr;
    }
    /// An absent attribute reads as empty, 0 and false.
    const Value& operator[](std::string_view name) const {
        // Static, so that the reference handed out stays valid after the call.
        static const Value absent("");
        const Value* value = find(name);
        return value ? *value : absent;
    }

    Builder build = nullptr;
    bool fillsParent = false;
    std::string content;
    std::vector<std::pair<std::string, Value>> attributes;
    std::vector<Element> children;
};

// The course of one property of the node with this name. The keys stay in the order of the file
// and need to rise in time, since `valueAt` and `timeline` do not sort them. There is at least
// one, or `readTrack` would have thrown.
struct Track {
    std::string node;
    void (*set)(Node&, float);
    std::vector<Vec2> keys;  ///< x is the time and y the value.

    // Holds the first value before the first key and the last value from the last key on. In
    // between it interpolates: keys (0, 10) and (2, 30) at 0.5 seconds give 15.
    float valueAt(float seconds) const {
        const auto next = std::ranges::find_if(keys, [seconds](Vec2 key) { return key.x > seconds; });
        if (next == keys.begin() || next == keys.end()) {
            return next == keys.begin() ? keys.front().y : keys.back().y;
        }
        const Vec2 last = *(next - 1);
        // The divisor is never 0: `next` is the first key later than `seconds`, and `last` is not
        // later. Two keys at the same time thus make a jump.
        return std::lerp(last.y, next->y, (seconds - last.x) / (next->x - last.x));
    }
};

// What a file parses to. It is only handed out as const, because all trees and actions made from
// the file share it. Tracks from anywhere in the file end up in the one list.
struct Prototype {
    std::vector<std::string> sheets;
    Element root;
    std::vector<Track> tracks;
};

struct Prototypes : StringMap<std::shared_ptr<const Prototype>> {};

// Building nodes

TextStyle styleOf(const Element& element) {
    TextStyle style{element["font"].text};
    // Asked for with `find` so that an absent size leaves the style's own default instead of 0.
    if (const Value* size = element.find("font-size")) {
        style.fontSize = size->number();
    }
    style.color = element["color"].color;
    if (const Value* outline = element.find("outline")) {
        style.outlineColor = outline->color;
        // An outline without a width is 2 wide; a width without an outline colour has no effect.
        style.outlineWidth = element.find("outline-width") ? element["outline-width"].number() : 2;
    }
    return style;
}

HAlign alignOf(const Element& element) { return element["align"].choice<HAlign>({"left", "center", "right"}); }

// Returns the concrete type, so that the builder can go on with setters that only this type has.
template <class T>
Ref<T> paragraph(const Element& element) {
    Ref<T> text = make<T>();
    text->setAlignment(alignOf(element), element["valign"].choice<VAlign>({"top", "center", "bottom"}));
    text->setLineSpacing(element["spacing"].number());
    return text;
}

// Sets no size: the widget takes its picture's size until a "size" attribute, applied after
// building, forces another.
template <class T>
Ref<T> image(const Element& element) {
    Ref<T> widget = make<T>();
    widget->setPicture(element["picture"].text);
    widget->setKeepsAspect(element["fit"].flag());
    return widget;
}

template <class T>
Ref<T> layout(const Element& element) {
    Ref<T> widget = make<T>();
    widget->setBackgroundPicture(element["picture"].text);
    // Fill and clip are set only when given, so that the defaults of the widget type stand
    // otherwise.
    if (const Value* fill = element.find("fill")) {
        widget->setBackgroundColor(fill->color);
    }
    if (const Value* clip = element.find("clip")) {
        widget->setClipping(clip->flag());
    }
    return widget;
}

template <class T>
Ref<T> scrollView(const Element& element) {
    Ref<T> view = layout<T>(element);
    if (const Value* axis = element.find("axis")) {
        view->setAxis(axis->choice<ui::ScrollView::Axis>({"none", "vertical", "horizontal", "both"}));
    }
    // The parent's size is not known to a builder, so the inner size has to be in plain units; a
    // percentage gives 0.
    view->setInnerSize(element["inner"].size());
    view->setBounces(element["bounce"].flag());
    return view;
}

Ref<Node> buildNode(const Element&) { return make<Node>(); }
Ref<Node> buildSprite(const Element& element) { return make<Sprite>(element["picture"].text); }
Ref<Node> buildLayout(const Element& element) { return layout<ui::Layout>(element); }
Ref<Node> buildScroll(const Element& element) { return scrollView<ui::ScrollView>(element); }
Ref<Node> buildImage(const Element& element) { return image<ui::Image>(element); }

Ref<Node> buildList(const Element& element) {
    const Ref<ui::ListView> list = scrollView<ui::ListView>(element);
    list->setItemGap(element["gap"].number());
    list->setCentersItems(element["center"].flag());
    return list;
}

Ref<Node> buildText(const Element& element) {
    const Ref<ui::Text> text = paragraph<ui::Text>(element);
    text->setStyle(styleOf(element));
    text->setString(element.content);
    return text;
}

Ref<Node> buildRichText(const Element& element) {
    const Ref<ui::RichText> text = paragraph<ui::RichText>(element);
    text->addRun(element.content, styleOf(element));
    return text;
}

Ref<Node> buildButton(const Element& element) {
    const Ref<ui::Button> button = image<ui::Button>(element);
    button->setPressedPicture(element["pressed"].text);
    button->setDisabledPicture(element["disabled"].text);
    button->title().setStyle(styleOf(element));
    button->setTitle(element.content);
    return button;
}

Ref<Node> buildCheckBox(const Element& element) {
    const Ref<ui::CheckBox> box = image<ui::CheckBox>(element);
    box->setMarkPicture(element["mark"].text);
    box->setChecked(element["checked"].flag());
    return box;
}

Ref<Node> buildBar(const Element& element) {
    const Ref<ui::LoadingBar> bar = image<ui::LoadingBar>(element);
    // A bar without a percent is full, whereas a slider without one stands at 0.
    bar->setPercent(element.find("percent") ? element["percent"].number() : 100);
    bar->setGrow(element["grow"].choice<ui::LoadingBar::Grow>({"right", "left", "up"}));
    return bar;
}

Ref<Node> buildSlider(const Element& element) {
    const Ref<ui::Slider> slider = image<ui::Slider>(element);
    slider->setFillPicture(element["bar"].text);
    slider->setKnobPicture(element["knob"].text);
    slider->setPercent(element["percent"].number());
    return slider;
}

Ref<Node> buildField(const Element& element) {
    const Ref<ui::TextField> field = image<ui::TextField>(element);
    field->setStyle(styleOf(element));
    field->setAlignment(alignOf(element));
    field->setPlaceholder(element["placeholder"].text);
    field->setPadding(element["padding"].number());
    // Negative lengths are raised to 0 before the cast, which would otherwise turn them into huge
    // ones.
    field->setMaxLength(static_cast<std::size_t>(std::max(element["max-length"].integer(), 0)));
    field->setDigitsOnly(element["digits"].flag());
    field->setPassword(element["password"].flag());
    field->setMultiline(element["multiline"].flag());
    field->setString(element.content);
    return field;
}

// Links an element's name to its builder. `fillsParent` marks containers that take the parent's
// size when they name none.
struct Kind {
    std::string_view name;
    Builder build;
    bool fillsParent = false;
};

// The elements that a file may use; `readElement` refuses all others. A new kind needs a builder
// and a row here.
constexpr Kind kKinds[] = {
    {"scene", buildNode, true},    {"node", buildNode},           {"sprite", buildSprite},
    {"layout", buildLayout, true}, {"scroll", buildScroll, true}, {"list", buildList, true},
    {"image", buildImage},         {"text", buildText},           {"rich", buildRichText},
    {"button", buildButton},       {"checkbox", buildCheckBox},   {"bar", buildBar},
    {"slider", buildSlider},       {"field", buildField},
};

// Applies one attribute that is not tied to a kind of element. Names it does not know are passed
// over silently, because the builder has had its chance to read them, as with "picture".
void applyCommon(Node& node, std::string_view name, const Value& value, Size parentSize) {
    if (name == "name") {
        node.setName(value.text);
    } else if (name == "pos") {
        node.setPosition(value.pair(parentSize));
    } else if (name == "size") {
        // Virtual, so for an image this also forces the size and later pictures no longer change
        // it.
        node.setSize(value.size(parentSize));
    } else if (name == "anchor") {
        node.setAnchor(value.pair());
    } else if (name == "tag") {
        node.setTag(value.integer());
    } else if (name == "scale") {
        node.setScale(value.pair());
    } else if (name == "rotation") {
        node.setRotation(value.number());
    } else if (name == "z") {
        node.setZ(value.number());
    } else if (name == "order") {
        node.setLocalOrder(value.integer());
    } else if (name == "visible") {
        node.setVisible(value.flag());
    } else if (name == "opacity") {
        node.setOpacity(value.integer());
    } else if (name == "tint") {
        node.setColor(value.color);
    } else if (name == "touch" || name == "swallow" || name == "enabled") {
        const auto set = name == "touch"     ? &ui::Widget::setTouchEnabled
                         : name == "swallow" ? &ui::Widget::setSwallowsTouches
                                             : &ui::Widget::setEnabled;
        // Only widgets have these switches; on a plain node or a sprite the attribute does
        // nothing.
        if (auto* widget = dynamic_cast<ui::Widget*>(&node)) {
            (widget->*set)(value.flag());
        }
    }
}

// Builds the element and everything below it. The order matters: the builder first, then the size
// and the common attributes, and the children last, since their percentages need this node's final
// size. A layout of "50% 100%" at the root is 960 by 1080, so a child at "50%" lands at (480,
// 540).
Ref<Node> instantiate(const Element& element, Size parentSize) {
    Ref<Node> node = element.build(element);
    node->setTintsChildren(true);
    if (element.fillsParent && !element.find("size")) {
        node->setSize(parentSize);
    }
    // Attributes go in the order of the file, so a repeated one ends with its last value.
    for (const auto& [name, value] : element.attributes) {
        applyCommon(*node, name, value, parentSize);
    }
    if (!element.children.empty()) {
        const auto* scroll = dynamic_cast<const ui::ScrollView*>(node.get());
        // Children of a scroll view are measured against its inner area, not against the window
        // through which it is seen.
        const Size room = scroll ? scroll->innerSize() : node->size();
        for (const Element& child : element.children) {
            node->addChild(instantiate(child, room));
        }
    }
    return node;
}

// Reading the file

std::string_view nameOf(const rapidxml::xml_base<>& item) { return {item.name(), item.name_size()}; }
// Like `nameOf`, gives a view into the parsed text, valid only as long as that text; what has to
// last must be copied.
std::string_view valueOf(const rapidxml::xml_base<>& item) { return {item.value(), item.value_size()}; }

std::string_view attributeOf(const Xml& xml, const char* name) {
    const auto* attribute = xml.first_attribute(name);
    return attribute ? valueOf(*attribute) : std::string_view();
}

// Replaces a backslash followed by n, as typed in the file, with a real line break.
std::string withLineBreaks(std::string_view text) {
    std::string result(text);
    for (std::size_t at = 0; (at = result.find("\\n", at)) != result.npos;) {
        result.replace(at, 2, "\n");
    }
    return result;
}

// Reads keys written as time:value and parted by blanks, such as "0:10 2:30". The setters capture
// nothing, so a track can hold them as plain function pointers.
Track readTrack(const Xml& xml) {
    using Setter = void (*)(Node&, float);
    static const std::map<std::string_view, Setter> kSetters{
        {"x", [](Node& node, float value) { node.setX(value); }},
        {"y", [](Node& node, float value) { node.setY(value); }},
        {"scale", [](Node& node, float value) { node.setScale(value); }},
        {"rotation", [](Node& node, float value) { node.setRotation(value); }},
        {"opacity", [](Node& node, float value) { node.setOpacity(static_cast<int>(value)); }},
    };
    const auto setter = kSetters.find(attributeOf(xml, "property"));
    std::vector<Vec2> keys;
    for (const std::string& key : wordsOf(attributeOf(xml, "keys"))) {
        // The first number stops at the colon. Without a colon, npos + 1 wraps round to 0, and the
        // one number serves as both time and value.
        keys.emplace_back(numberOf(key), numberOf(key.substr(key.find(':') + 1)));
    }
    if (setter == kSetters.end() || keys.empty()) {
        throw std::runtime_error("a track needs a known property and keys");
    }
    return {std::string(attributeOf(xml, "node")), setter->second, std::move(keys)};
}

// Converts an element and its children, and gathers tracks into `prototype` on the way. An unknown
// element throws, which gives up the whole file.
Element readElement(const Xml& xml, Prototype& prototype) {
    const auto kind = std::ranges::find(kKinds, nameOf(xml), &Kind::name);
    if (kind == std::end(kKinds)) {
        throw std::runtime_error(fmt::format("unknown element <{}>", nameOf(xml)));
    }
    Element element{kind->build, kind->fillsParent, withLineBreaks(valueOf(xml))};
    for (const auto* attribute = xml.first_attribute(); attribute; attribute = attribute->next_attribute()) {
        // The name becomes a string and the text is copied into a Value, which also does the
        // parsing, so building a tree later reads no numbers.
        element.attributes.emplace_back(nameOf(*attribute), valueOf(*attribute));
    }
    for (const Xml* child = xml.first_node(); child; child = child->next_sibling()) {
        // A timeline may stand inside any element and does not become a node. Text nodes fail the
        // type test below; their content has already been taken from the element's value.
        if (nameOf(*child) == "timeline") {
            for (const Xml* track = child->first_node("track"); track; track = track->next_sibling("track")) {
                prototype.tracks.push_back(readTrack(*track));
            }
        } else if (child->type() == rapidxml::node_element) {
            element.children.push_back(readElement(*child, prototype));
        }
    }
    return element;
}

// Takes the text by value because RapidXML parses in place: it writes into the buffer, and its
// nodes point there. The buffer therefore has to outlive the document.
std::shared_ptr<const Prototype> parse(std::string_view file, std::string text) {
    // The XML library reports by throwing, so the readers above do too; nothing leaves this function.
    try {
        // Checked before parsing, since the XML parser itself recurses for nested elements and
        // could run out of stack.
        if (xmlDepth(text) > kMaxDepth) {
            throw std::runtime_error("nested too deeply");
        }
        // On the heap, because a RapidXML document carries its first memory pool inside itself and
        // is large for a stack.
        const auto document = std::make_unique<rapidxml::xml_document<>>();
        // Trimming drops the indentation around text, and mismatched closing tags become errors
        // instead of passing unnoticed.
        document->parse<rapidxml::parse_trim_whitespace | rapidxml::parse_validate_closing_tags>(text.data());
        const Xml* root = document->first_node("scene");
        if (!root) {
            throw std::runtime_error("no <scene>");
        }
        auto prototype = std::make_shared<Prototype>();
        prototype->sheets = wordsOf(attributeOf(*root, "sheets"));
        prototype->root = readElement(*root, *prototype);
        return prototype;
    } catch (const std::exception& error) {
        log::damaged("scene", file, error.what());
        return nullptr;
    }
}

// Gives the kept prototype or makes it. A damaged file is kept as null, so it is parsed and logged
// only once; a missing one is not kept and is looked for again on the next call.
std::shared_ptr<const Prototype> prototypeOf(std::string_view file) {
    auto& prototypes = lasting<Prototypes>();
    if (const auto found = prototypes.find(file); found != prototypes.end()) {
        return found->second;
    }
    std::optional<std::string> text = files::read(file);
    if (!text) {
        log::missing("scene", file);
        return nullptr;
    }
    return prototypes[std::string(file)] = parse(file, std::move(*text));
}

}  // namespace

Ref<Node> load(std::string_view file) {
    const std::shared_ptr<const Prototype> prototype = prototypeOf(file);
    if (!prototype) {
        return nullptr;
    }
    // Has to come before building, when the nodes look up their pictures by frame name.
    for (const std::string& sheet : prototype->sheets) {
        frames::loadSheet(sheet);
    }
    return instantiate(prototype->root, kSceneSize);
}

std::optional<Action> timeline(std::string_view file) {
    const std::shared_ptr<const Prototype> prototype = prototypeOf(file);
    if (!prototype || prototype->tracks.empty()) {
        return std::nullopt;
    }
    // Starts at one frame, so that tracks whose only key is at 0 still give the tween a length
    // above 0.
    float length = Stage::kFrameTime;
    for (const Track& track : prototype->tracks) {
        length = std::max(length, track.keys.back().x);
    }
    // The action shares ownership of the prototype, so the tracks live as long as it does. All
    // tracks run for the longest one's time; shorter ones hold their last value until the loop
    // restarts.
    return act::forever(act::tween(length, [prototype, length](Node& root, float t) {
        for (const Track& track : prototype->tracks) {
            // Looked up by name at every step, so the action keeps no pointers to nodes, and a
            // track whose node is absent is skipped.
            if (Node* node = root.findDescendant(track.node)) {
                track.set(*node, track.valueAt(t * length));
            }
        }
    }));
}

}  // namespace engine::scenes
