/*
 * Turns a <skeleton> into a JSON file of bones and animations and an atlas that lists the sheets
 * they draw from. The work has two passes: collectParts moves the drawings out of the tree into
 * the sheets and leaves frame names behind, and later bakeSkeleton reads the changed tree and
 * looks those names up. Without the first pass a <part> would still sit among the bones, and the
 * second would refuse it. SkeletonWriter numbers the bones as they arrive, and animations refer to
 * those numbers, so bones must be added first.
 */
#include "tools/baker/Skeletons.h"

#include <algorithm>
#include <set>

namespace baker {
namespace {

// Serves both as the list of allowed attributes and as the order in which the channels are
// written. "scale" is left out because it is a shorthand and not a channel of its own.
constexpr std::string_view kChannels = "x y rotation lean scaleX scaleY opacity";

// Names each frame after the skeleton's path and the bone: path "hero" and bone "arm" give
// "hero#arm", however deep the bone lies.
void collectBelow(Element& parent, const std::string& path, const std::string& sheetFile, const std::string& group,
                  Sheets& sheets) {
    for (Element& bone : parent.children) {
        if (bone.tag != "bone") {
            continue;
        }
        // Takes the first <part> alone. A second one stays among the children, where addBone later
        // throws on it.
        const auto part = std::ranges::find(bone.children, "part", &Element::tag);
        if (part != bone.children.end()) {
            part->allowOnly("size origin anchor zoom");
            const std::string frame = path + "#" + bone.required("name");
            sheets.addPart(sheetFile, frame, *part, group);
            // Replaces a "frame" that the bone already had, so a drawing wins over a named frame.
            bone.set("frame", frame);
            // Comes after addPart because `part` points into these children, and before the
            // recursion walks them.
            bone.children.erase(part);
        }
        collectBelow(bone, path, sheetFile, group, sheets);
    }
}

class SkeletonWriter {
public:
    explicit SkeletonWriter(const Sheets& sheets) : sheets_(sheets) {}

    // Adds a bone and then, depth first, those below it. A root with children "arm" and "leg",
    // where "arm" holds "hand", gives root 0, arm 1, hand 2 and leg 3, so a parent's number is
    // lower than its children's.
    void addBone(const Element& bone, std::optional<std::size_t> parent) {
        if (bone.tag != "bone") {
            throw Mistake(bone.where, "a bone holds one <part> and other bones");
        }
        bone.allowOnly(fmt::format("name frame scale {}", kChannels));
        // The bone's place in the written list. It holds because the bone is pushed before its
        // children are visited.
        const std::size_t index = bones_.size();
        // The names share one map, so they must differ across the whole skeleton, not just among
        // siblings.
        if (!indices_.emplace(bone.required("name"), index).second) {
            throw Mistake(bone.where, "there is already a bone \"{}\"", bone.required("name"));
        }
        std::vector<std::string> members;
        if (parent) {
            members.push_back(fmt::format("\"parent\": {}", *parent));
        }
        if (const std::string* frame = bone.find("frame")) {
            const std::string* sheet = sheets_.sheetOf(*frame);
            if (!sheet) {
                throw Mistake(bone.where, "there is no frame \"{}\"", *frame);
            }
            // A set, so a sheet used by several bones is listed once and the atlas comes out in a
            // fixed order.
            sheetFiles_.insert(jsonString(*sheet));
            members.push_back("\"frame\": " + jsonString(*frame));
        }
        for (const std::string& channel : words(kChannels)) {
            // Channels that are not given are left out of the JSON. With scale="2" scaleX="3",
            // scaleX is 3 and scaleY is 2.
            if (const std::string source = attributeFor(channel, bone); bone.find(source)) {
                members.push_back(fmt::format("\"{}\": {}", channel, bone.number(source)));
            }
        }
        bones_.push_back(fmt::format("{{{}}}", fmt::join(members, ", ")));
        for (const Element& child : bone.children) {
            addBone(child, index);
        }
    }

    void addAnimation(const Element& animation) {
        animation.allowOnly("name seconds");
        const double seconds = animation.number("seconds", 1);
        std::vector<std::string> tracks;
        for (const Element& move : animation.children) {
            if (move.tag != "move") {
                throw Mistake(move.where, "an animation holds only <move>");
            }
            addTracks(move, seconds, tracks);
        }
        animations_.push_back(fmt::format("{}: {{\"seconds\": {}, \"tracks\": [\n  {}]}}",
                                          jsonString(animation.required("name")), seconds, fmt::join(tracks, ",\n  ")));
    }

    std::string skeleton() const {
        return fmt::format("{{\"skeleton\": 1, \"bones\": [\n  {}],\n\"animations\": {{\n{}}}}}\n",
                           fmt::join(bones_, ",\n  "), fmt::join(animations_, ",\n"));
    }
    std::string atlas() const { return fmt::format("{{\"sheets\": [{}]}}\n", fmt::join(sheetFiles_, ", ")); }

private:
    /// "scale" stands for both scaleX and scaleY.
    static std::string attributeFor(const std::string& channel, const Element& element) {
        // Also answers "scale" when neither attribute exists; callers then find nothing under it
        // and skip the channel.
        return channel.starts_with("scale") && !element.find(channel) ? "scale" : channel;
    }

    void addTracks(const Element& move, double seconds, std::vector<std::string>& tracks) const {
        move.allowOnly(fmt::format("bone times ease scale {}", kChannels));
        const auto bone = indices_.find(move.required("bone"));
        if (bone == indices_.end()) {
            throw Mistake(move.where, "there is no bone \"{}\"", move.required("bone"));
        }
        const std::string ease = move.string("ease", "smooth");
        if (!std::set<std::string_view>{"smooth", "linear", "in", "step"}.contains(ease)) {
            throw Mistake(move.where, "ease is smooth, linear, in or step");
        }
        // Times are shares of the animation's length, multiplied by `seconds` below.
        const std::vector<double> times = move.numbers("times");
        if (!std::ranges::is_sorted(times)) {
            throw Mistake(move.where, "the times must rise");
        }
        for (const std::string& channel : words(kChannels)) {
            // With times, a channel must have as many values as there are times; without them the
            // count is 0, which accepts any number. An absent channel gives an empty list in both
            // cases.
            const std::vector<double> values = move.numbers(attributeFor(channel, move), times.size());
            std::vector<std::string> keys;
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Without times the keys are spread evenly: three values over 2 seconds land at 0,
                // 1 and 2. The max keeps a single value from dividing by zero and puts it at 0.
                const double share = times.empty() ? i / std::max(1.0, values.size() - 1.0) : times[i];
                keys.push_back(fmt::format("[{}, {}]", numberText(share * seconds), values[i]));
            }
            if (!keys.empty()) {
                tracks.push_back(fmt::format(R"({{"bone": {}, "channel": "{}", "ease": "{}", "keys": [{}]}})",
                                             bone->second, channel, ease, fmt::join(keys, ", ")));
            }
        }
    }

    const Sheets& sheets_;
    std::map<std::string, std::size_t> indices_;
    std::vector<std::string> bones_;
    std::vector<std::string> animations_;
    std::set<std::string> sheetFiles_;
};

}  // namespace

void collectParts(Element& skeleton, Sheets& sheets) {
    skeleton.allowOnly("path sheet group");
    const std::string& path = skeleton.required("path");
    // The sheet is named after the skeleton's path unless "sheet" says otherwise, so "hero" goes
    // to "plist/hero.plist".
    collectBelow(skeleton, path, Sheets::fileOf(skeleton.string("sheet", path)), skeleton.string("group"), sheets);
}

void bakeSkeleton(const Bake& bake, const Element& skeleton, const Sheets& sheets) {
    SkeletonWriter writer(sheets);
    for (const Element& child : skeleton.children) {
        if (child.tag == "bone") {
            // Children are taken in document order, so an animation must stand after the bones
            // that it moves.
            writer.addBone(child, std::nullopt);
        } else if (child.tag == "animation") {
            writer.addAnimation(child);
        } else {
            throw Mistake(child.where, "a skeleton holds only <bone> and <animation>");
        }
    }
    // Both files are written after the whole tree has been accepted, so a mistake in a bone or a
    // move leaves neither written.
    const std::string stem = "package/" + skeleton.required("path");
    bake.outputs.write(stem + ".json", writer.skeleton(), skeleton.where);
    bake.outputs.write(stem + ".atlas", writer.atlas(), skeleton.where);
}

}  // namespace baker
