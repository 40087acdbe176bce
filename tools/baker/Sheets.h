#pragma once

#include <map>

#include "tools/baker/Drawing.h"
#include "tools/baker/Outputs.h"

namespace baker {

/// Rewrites each <icons> list below `element` as the frames that it stands for. Done before templates are worked out.
void spellOutIcons(Element& element);

/// Every frame and loose picture, collected from all the sources and then baked together.
class Sheets {
public:
    /// The name by which the game loads the sheet called `name`.
    static std::string fileOf(std::string_view name) { return fmt::format("plist/{}.plist", name); }

    void addSheet(const Element& sheet);
    void addPicture(const Element& picture);
    /// A skeleton's picture, in the sheet's `group`. It has a name only so that the skeleton can find it.
    void addPart(const std::string& sheetFile, const std::string& name, const Element& drawing,
                 const std::string& group);

    /// The file of the sheet that holds the frame, or null.
    const std::string* sheetOf(const std::string& frame) const;
    bool hasPicture(const std::string& path) const { return pictures_.contains(path); }

    /// Writes the sheets, their pages, the loose pictures and "plist.txt".
    void bake(const Bake& bake) const;

    struct Frame {
        Drawing drawing;
        std::vector<double> insets;
        bool trim = true;
        /// Frames drawn together share a group, and a group its pages; the unnamed group comes first.
        std::string group;
    };
    struct Sheet {
        std::map<std::string, Frame> frames;
        bool preload = false;
        bool onePage = false;
        Where where;
    };

private:
    void addFrame(const std::string& sheetFile, const std::string& name, Frame frame);

    std::map<std::string, Sheet> sheets_;
    std::map<std::string, std::string> sheetByFrame_;
    std::map<std::string, Drawing> pictures_;
};

}  // namespace baker
