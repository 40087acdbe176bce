/*
 * Checks a scene description, works the theme into it and writes it out as plain XML. SceneWriter
 * walks the tree from the top: for each element it checks the tag and attributes, fills gaps from
 * styles, replaces colour names by their values and notes the pictures used. What depends on the
 * whole tree comes after the walk: the tracks' targets and the list of sheets that the scene
 * needs. The theme must be complete before a scene is baked, as unknown style names are mistakes.
 */
#include "tools/baker/Scenes.h"

#include <algorithm>
#include <set>

namespace baker {
namespace {

/// The attributes of each element; docs/scenes.md explains them.
const std::map<std::string, std::string>& vocabulary() {
    // Each list builds on an earlier one, so a word added here is allowed on every element but
    // timeline and track. A word that no list holds is refused by allowOnly().
    static const std::string node = "name tag pos size anchor scale rotation z order visible opacity tint";
    static const std::string widget = node + " touch swallow enabled";
    static const std::string layout = widget + " fill picture clip";
    static const std::string scroll = layout + " axis inner bounce";
    static const std::string image = widget + " picture fit";
    static const std::string type = " font font-size color outline outline-width";
    static const std::string text = widget + type + " align valign spacing";
    static const std::map<std::string, std::string> elements = {
        {"node", node},
        {"sprite", node + " picture"},
        {"layout", layout},
        {"scroll", scroll},
        {"list", scroll + " gap center"},
        {"image", image},
        {"text", text},
        {"rich", text},
        {"button", image + type + " pressed disabled"},
        {"checkbox", image + " mark checked"},
        {"bar", image + " percent grow"},
        {"slider", image + " bar knob percent"},
        {"field", image + type + " align placeholder padding max-length digits password multiline"},
        {"timeline", ""},
        {"track", "node property keys"},
    };
    return elements;
}

// Compares whole words: "font" is not found in a list that has only "font-size".
bool isAmong(std::string_view word, std::string_view list) {
    const std::vector<std::string> all = words(list);
    return std::ranges::find(all, word) != all.end();
}

// Seven characters are #rrggbb, nine have two more digits for alpha. The search starts at 1 to
// skip the '#'.
bool isColor(std::string_view value) {
    return (value.size() == 7 || value.size() == 9) && value[0] == '#' &&
           value.find_first_not_of("0123456789abcdefABCDEF", 1) == value.npos;
}

// Gathers names, tracks and sheets for one scene, so each scene needs a writer of its own.
class SceneWriter {
public:
    SceneWriter(const Theme& theme, const Sheets& sheets) : theme_(theme), sheets_(sheets) {}

    // The scene is taken by value because the walk rewrites it; the caller's element stays as it
    // was.
    std::string write(Element scene) {
        // The root takes the attributes of a node but no style, and its values are checked without
        // workOut().
        scene.allowOnly(vocabulary().at("node"));
        checkValues(scene);
        for (Element& child : scene.children) {
            workOut(child);
        }
        // Done after the walk, so that a track may name a node that comes later in the scene.
        for (const Element* track : tracks_) {
            if (!names_.contains(track->required("node"))) {
                throw Mistake(track->where, "no node is called \"{}\"", track->required("node"));
            }
        }
        // Set only after the check above, which would refuse "sheets" in a source. The set gives
        // each sheet once and in sorted order, so the output does not change with the order of the
        // pictures.
        scene.set("sheets", fmt::format("{}", fmt::join(sheetFiles_, " ")));
        std::string xml;
        append(xml, scene);
        return xml + "\n";
    }

private:
    void workOut(Element& element) {
        const auto attributes = vocabulary().find(element.tag);
        if (attributes == vocabulary().end()) {
            // Text ends up here when its parent is not one of the elements that take their text in
            // below.
            throw element.isText() ? Mistake(element.where, "stray text \"{}\"", trimmed(element.content))
                                   : Mistake(element.where, "a scene has no element <{}>", element.tag);
        }
        element.allowOnly(attributes->second + " style");
        // The element's own attributes count most, then its styles from last to first, then the style of its tag.
        std::vector<std::string> styles = words(element.string("style"));
        // The tag's own style goes to the front because the loop below runs backwards and thus
        // applies it last. An element <text style="a b"> tries b, then a, then "text", and the
        // first to give an attribute wins, as applyStyle() leaves alone what is set.
        if (theme_.styles.contains(element.tag)) {
            styles.insert(styles.begin(), element.tag);
        }
        for (auto style = styles.rbegin(); style != styles.rend(); ++style) {
            applyStyle(element, *style, attributes->second);
        }
        // The styles are worked in by now, so their names have no place in the output.
        std::erase_if(element.attributes, [](const auto& attribute) { return attribute.first == "style"; });
        // Comes after the styles, so that the values they brought are checked and their colour
        // names replaced as well.
        checkValues(element);

        names_.insert(element.string("name"));
        if (element.tag == "track") {
            // The pointer stays good because a parent erases its text children before it descends,
            // and no list of children changes after that.
            tracks_.push_back(&element);
        }
        if (isAmong(element.tag, "text rich button field")) {
            // The text must be copied out before the children that hold it are erased. Children
            // that are elements remain and are worked out below.
            const std::string text(trimmed(element.text()));
            std::erase_if(element.children, [](const Element& child) { return child.isText(); });
            element.content = text;
        }
        for (Element& child : element.children) {
            workOut(child);
        }
    }

    /// A style gives only what the element can take, so one style serves a layout and an image alike.
    void applyStyle(Element& element, const std::string& name, const std::string& allowed) const {
        const auto style = theme_.styles.find(name);
        if (style == theme_.styles.end()) {
            throw Mistake(element.where, "the theme has no style \"{}\"", name);
        }
        for (const auto& [key, value] : style->second.attributes) {
            // "name" is what the style itself is called and must not rename the element.
            if (key != "name" && !element.find(key) && isAmong(key, allowed)) {
                element.set(key, value);
            }
        }
    }

    void checkValues(Element& element) {
        static const std::map<std::string, std::string> kChoices = {{"axis", "vertical horizontal both none"},
                                                                    {"align", "left center right"},
                                                                    {"valign", "top center bottom"},
                                                                    {"grow", "right left up"},
                                                                    {"property", "x y scale rotation opacity"}};
        // `value` is a reference, so a colour's name is replaced in the element itself.
        for (auto& [name, value] : element.attributes) {
            if (isAmong(name, "picture pressed disabled mark bar knob")) {
                notePicture(value, element.where);
            } else if (isAmong(name, "tint fill color outline")) {
                const auto named = theme_.colors.find(value);
                // A name from the theme gives way to its value before the check, so a colour badly
                // defined in the theme is reported where it is used.
                value = named == theme_.colors.end() ? value : named->second.required("value");
                if (!isColor(value)) {
                    throw Mistake(element.where, "\"{}\" is neither #rrggbb[aa] nor a colour of the theme", value);
                }
            } else if (isAmong(
                           name,
                           "visible touch swallow enabled clip bounce center fit checked digits password multiline")) {
                // The result is dropped here and for the numbers below; the calls are made to
                // check the value.
                element.flag(name);
            } else if (isAmong(name,
                               "tag rotation z order opacity gap spacing percent padding max-length font-size "
                               "outline-width")) {
                element.number(name);
            } else if (isAmong(name, "pos size anchor inner scale")) {
                checkPair(element, name, value);
            } else if (const auto choices = kChoices.find(name);
                       choices != kChoices.end() && !isAmong(value, choices->second)) {
                throw Mistake(element.where, "{} is one of: {}", name, choices->second);
            }
        }
    }

    static void checkPair(const Element& element, const std::string& name, const std::string& value) {
        const std::vector<std::string> parts = words(value);
        const auto isNumber = [&](std::string_view part) {
            // The bool counts as 0 or 1 characters: "50%" loses its sign in pos and size, but
            // stays and fails as a number in anchor.
            part.remove_suffix((name == "pos" || name == "size") && part.ends_with('%'));
            return toNumber(part).has_value();
        };
        // Two numbers are needed, except that scale may have a single one.
        if ((parts.size() != 2 && (parts.size() != 1 || name != "scale")) || !std::ranges::all_of(parts, isNumber)) {
            throw Mistake(element.where, "{}=\"{}\" is not a pair of numbers", name, value);
        }
    }

    // A frame adds its sheet to the scene's list. Any other name must be a picture of its own,
    // given with or without the leading "res/"; an empty name means no picture.
    void notePicture(const std::string& picture, const Where& where) {
        if (const std::string* sheet = sheets_.sheetOf(picture)) {
            sheetFiles_.insert(*sheet);
        } else if (!picture.empty() && !sheets_.hasPicture(picture) && !sheets_.hasPicture("res/" + picture)) {
            throw Mistake(where, "there is no frame or picture \"{}\"", picture);
        }
    }

    static void append(std::string& xml, const Element& element) {
        xml += "<" + element.tag;
        for (const auto& [name, value] : element.attributes) {
            xml += fmt::format(" {}=\"{}\"", name, escapedXml(value));
        }
        // An element's own text comes before its children, whatever order the source had.
        xml += ">" + escapedXml(element.content);
        for (const Element& child : element.children) {
            append(xml, child);
        }
        xml += "</" + element.tag + ">";
    }

    const Theme& theme_;
    const Sheets& sheets_;
    std::set<std::string> sheetFiles_;
    std::set<std::string> names_;
    std::vector<const Element*> tracks_;
};

}  // namespace

// Colours and styles have separate tables, so a colour and a style may share a name.
void Theme::add(const Element& element) {
    auto& table = element.tag == "color" ? colors : styles;
    if (const auto [earlier, added] = table.emplace(element.required("name"), element); !added) {
        throw Mistake(element.where, "\"{}\" is already defined at {}", earlier->first, earlier->second.where.text());
    }
    if (element.tag == "style") {
        // A style may use any attribute that some element knows. A misspelt one has to be caught
        // here, since applyStyle() silently skips what an element cannot take.
        std::set<std::string> known;
        for (const auto& [tag, attributes] : vocabulary()) {
            std::ranges::copy(words(attributes), std::inserter(known, known.end()));
        }
        element.allowOnly(fmt::format("{}", fmt::join(known, " ")));
    }
}

void bakeScene(const Bake& bake, const std::string& path, const Element& scene, const Theme& theme,
               const Sheets& sheets) {
    // The digest is taken from the finished text, so a change in the theme rewrites just the
    // scenes whose text it alters.
    bake.outputs.write("package/" + path, SceneWriter(theme, sheets).write(scene), scene.where);
}

}  // namespace baker
