/*
 * Gathers frames and single pictures, then draws them and packs the frames into sheets of PNG
 * pages with a JSON index. Elements pass through spellOutIcons() before addSheet(), which accepts
 * only frames. bake() claims all outputs first and keeps the stale ones, draws their pictures in
 * parallel, and then lets each SheetJob pack, paste and write its sheet. Frames with the same
 * drawing share one tile, while the index still has an entry for each name. The sheets must not
 * change during the bake, because tiles and jobs point into them.
 */
#include "tools/baker/Sheets.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "tools/baker/Packing.h"

namespace baker {
namespace {

/// One picture on a page. Frames that are drawn alike share it.
struct Tile {
    // The first frame with this drawing; the others are reached through tileOfFrame_.
    const Sheets::Frame* frame;
    Box ink;  ///< Inside the frame's untrimmed size.
    Bitmap pixels;
};

// The offset leads from the centre of the whole drawing to the centre of its ink, with y pointing
// up. A drawing of 100 x 80 with ink of 40 x 30 at (10, 20) gives 10 + (40 - 100) / 2 = -20 and
// (80 - 30) / 2 - 20 = 5.
std::string describe(const Sheets::Frame& frame, const Tile& tile, const Slot& slot) {
    const Drawing& drawing = frame.drawing;
    const Box& ink = tile.ink;
    std::string json = fmt::format(
        R"({{"rect": [{}, {}, {}, {}], "size": [{}, {}], "offset": [{}, {}], "anchor": [{}, {}])", slot.x, slot.y,
        ink.width, ink.height, drawing.width, drawing.height, ink.x + (ink.width - drawing.width) / 2.0,
        (drawing.height - ink.height) / 2.0 - ink.y, numberText(drawing.anchor.x), numberText(drawing.anchor.y));
    if (!frame.insets.empty()) {
        json += fmt::format(R"(, "insets": [{}])", fmt::join(frame.insets, ", "));
    }
    return json + "}";
}

/// One sheet on its way from descriptions to files.
class SheetJob {
public:
    // The digest has to cover whatever shapes the pages or the index. A new property of a frame
    // must be added here, or sheets that differ only in it count as current. `preload` is absent
    // because it matters only to the list of preloaded sheets.
    SheetJob(const std::string& file, const Sheets::Sheet& sheet) : path_("package/res/" + file), sheet_(sheet) {
        inputs_.add(sheet.onePage ? "one" : "any");
        for (const auto& [name, frame] : sheet.frames) {
            inputs_.add(name)
                .add(frame.drawing.svg)
                .add(fmt::format("{} {} {} {}", frame.drawing.anchor.x, frame.drawing.anchor.y, frame.trim,
                                 fmt::join(frame.insets, " ")))
                .add(frame.group);
        }
    }

    /// Claims the sheet and the pages that it has at present.
    bool isCurrent(Outputs& outputs) const {
        // A stale index settles it: finish() then claims the pages, whose number may differ.
        if (!outputs.isCurrent(path_, inputs_, sheet_.where)) {
            return false;
        }
        const std::string json = outputs.read(path_);
        bool current = true;
        // The index from the last bake tells how many pages there are: the headings are looked up
        // in turn until one is absent.
        for (int page = 0; json.find(pageHeading(page)) != json.npos; ++page) {
            // The call stands before `current`, so that each page is claimed even after one has
            // turned out stale.
            current = outputs.isCurrent(pagePath(page), inputs_, sheet_.where) && current;
        }
        return current;
    }

    /// The pictures to draw before finish().
    std::vector<Tile>& listTiles() {
        // Frames share a tile only within one group and with the same trimming, since groups go on
        // different pages and trimming changes the pixels. A different anchor or name does not
        // matter, as describe() writes those per frame.
        std::map<std::pair<std::string_view, bool>, std::unordered_map<std::string_view, std::size_t>> known;
        for (const auto& [name, frame] : sheet_.frames) {
            // The index is the one a new tile would get; for a known drawing emplace() ignores it
            // and returns the earlier one. Drawings A, B, A give tileOfFrame_ 0, 1, 0.
            const auto [entry, added] = known[{frame.group, frame.trim}].emplace(frame.drawing.svg, tiles_.size());
            if (added) {
                tiles_.push_back({&frame});
            }
            tileOfFrame_.push_back(entry->second);
        }
        return tiles_;
    }

    void finish(Outputs& outputs) {
        // Needs the ink of every tile, so all drawing must be done.
        const Packing packing = packGroups();
        std::vector<std::string> pages;
        for (int page = 0; page < std::ssize(packing.pages); ++page) {
            Bitmap bitmap(packing.pages[page].width, packing.pages[page].height);
            for (std::size_t i = 0; i < tiles_.size(); ++i) {
                if (const Slot& slot = packing.slots[i]; slot.page == page) {
                    bitmap.pasteExtruded(tiles_[i].pixels, slot.x, slot.y);
                }
            }
            // The number of pages is known only now, and put() needs a claim for each. The answer
            // does not matter, as the page is made anyway.
            outputs.isCurrent(pagePath(page), inputs_, sheet_.where);
            outputs.put(pagePath(page), bitmap.toPng());

            std::vector<std::string> lines;
            // tileOfFrame_ was filled in the order of the frames, so the iterator moves on for
            // each frame, also for those on other pages.
            auto tile = tileOfFrame_.begin();
            for (const auto& [name, frame] : sheet_.frames) {
                if (const Slot& slot = packing.slots[*tile]; slot.page == page) {
                    lines.push_back(fmt::format("  {}: {}", jsonString(name), describe(frame, tiles_[*tile], slot)));
                }
                ++tile;
            }
            pages.push_back(fmt::format("{}, \"frames\": {{\n{}\n}}}}", pageHeading(page), fmt::join(lines, ",\n")));
        }
        // Comes after the pages: if one of them fails, the index keeps its old digest and the
        // sheet is made again next time.
        outputs.put(path_, fmt::format("{{\"pages\": [{}]}}\n", fmt::join(pages, ",\n")));
        // Frees the pixels while other sheets may still be in work.
        tiles_.clear();
    }

private:
    /// Each group is packed on pages of its own, so that a page holds only what is drawn together.
    Packing packGroups() const {
        std::map<std::string_view, std::vector<std::size_t>> tilesOfGroup;
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            tilesOfGroup[tiles_[i].frame->group].push_back(i);
        }
        Packing packing{.slots = std::vector<Slot>(tiles_.size())};
        for (const auto& [group, tiles] : tilesOfGroup) {
            std::vector<Box> sizes;
            sizes.reserve(tiles.size());
            for (const std::size_t tile : tiles) {
                sizes.push_back(tiles_[tile].ink);
            }
            const Packing own = pack(sizes);
            // The limit holds for each group rather than the sheet: a one-page sheet with two
            // groups still has two pages.
            if (sheet_.onePage && own.pages.size() > 1 && group.empty()) {
                throw Mistake(sheet_.where, "the sheet no longer fits on one page");
            }
            if (sheet_.onePage && own.pages.size() > 1) {
                throw Mistake(sheet_.where, "the group \"{}\" no longer fits on one page", group);
            }
            const int first = static_cast<int>(packing.pages.size());
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                // Page numbers within a group start at 0 and are shifted past the pages of earlier
                // groups: with two pages present, the group's page 1 becomes page 3.
                packing.slots[tiles[i]] = {first + own.slots[i].page, own.slots[i].x, own.slots[i].y};
            }
            packing.pages.insert(packing.pages.end(), own.pages.begin(), own.pages.end());
        }
        return packing;
    }

    std::string pagePath(int page) const {
        // The first page has no number and the second gets "-2": a.png, a-2.png, a-3.png.
        return fs::path(path_).replace_extension().string() + (page == 0 ? "" : fmt::format("-{}", page + 1)) + ".png";
    }
    std::string pageHeading(int page) const {
        // The object is left open. finish() continues it with the frames, and isCurrent() searches
        // the index for this exact text, so both must go on using it.
        return "{\"texture\": " + jsonString(fs::path(pagePath(page)).filename().string());
    }

    std::string path_;
    const Sheets::Sheet& sheet_;
    Fingerprint inputs_;
    std::vector<Tile> tiles_;
    std::vector<std::size_t> tileOfFrame_;
};

/// "1001 🪓 hue=40" becomes a frame with one template call in it.
Element iconFrame(const Element& list, const std::vector<std::string>& line, const Where& where) {
    // The tag is the name of the template to call; a look= in the line takes precedence over that
    // of the list.
    Element call{.tag = list.string("look", "Icon"), .where = where};
    for (auto word = line.begin() + 1; word != line.end(); ++word) {
        const std::size_t equals = word->find('=');
        // Must be tested before the general name=value, or "look" would become an attribute of the
        // call.
        if (word->starts_with("look=")) {
            call.tag = word->substr(equals + 1);
        } else if (equals != word->npos) {
            call.set(word->substr(0, equals), word->substr(equals + 1));
        } else if (word == line.begin() + 1) {
            call.set("glyph", *word);
        } else {
            throw Mistake(where, "\"{}\" is not a name=value", *word);
        }
    }
    const double side = list.number("side", 128);
    Element frame{.tag = "frame", .children = {std::move(call)}, .where = where};
    frame.set("name", list.string("prefix") + line[0] + list.string("suffix"));
    frame.set("size", fmt::format("{0} {0}", side));
    frame.set("origin", fmt::format("{0} {0}", side / 2));
    // The template's drawing is scaled from 128 units: side 64 gives size "64 64", origin "32 32"
    // and zoom 0.5.
    frame.set("zoom", numberText(side / 128));
    return frame;
}

}  // namespace

// Replaces each <icons> by its frames in the same place, so the order of the children is kept.
// Other elements are moved over and searched in turn.
void spellOutIcons(Element& element) {
    std::vector<Element> children;
    for (Element& child : element.children) {
        if (child.tag != "icons") {
            spellOutIcons(children.emplace_back(std::move(child)));
            continue;
        }
        child.allowOnly("prefix suffix side look");
        for (const Element& run : child.children) {
            if (!run.isText()) {
                throw Mistake(run.where, "<icons> holds only lines of text");
            }
            Where where = run.where;
            for (const std::string& line : split(run.content, '\n')) {
                if (const std::vector<std::string> lineWords = words(line); !lineWords.empty()) {
                    children.push_back(iconFrame(child, lineWords, where));
                }
                // Counts blank lines too, so that a mistake in an icon is reported at its own
                // line.
                ++where.line;
            }
        }
    }
    element.children = std::move(children);
}

void Sheets::addSheet(const Element& element) {
    element.allowOnly("name preload one-page group");
    const std::string file = fileOf(element.required("name"));
    // Several elements may add to one sheet. The first gives its place, and a flag set by one of
    // them holds for the whole sheet.
    Sheet& sheet = sheets_.try_emplace(file, Sheet{.where = element.where}).first->second;
    sheet.preload |= element.flag("preload");
    sheet.onePage |= element.flag("one-page");
    for (const Element& child : element.children) {
        if (child.tag != "frame") {
            throw Mistake(child.where, "a sheet holds only <frame> and <icons>");
        }
        child.allowOnly("name size origin anchor zoom insets trim");
        std::vector<double> insets = child.numbers("insets");
        if (insets.size() == 1) {
            // The braces make a copy, because assign() may not be given a reference into the
            // vector that it overwrites.
            insets.assign(4, double{insets[0]});
        } else if (child.find("insets")) {
            insets = child.numbers("insets", 4);
        }
        // Insets rule out trimming, whatever the attribute says, so such a frame keeps its full
        // size.
        const bool trim = insets.empty() && child.flag("trim", true);
        const Frame frame{Drawing::from(child), std::move(insets), trim, element.string("group")};
        // Several names for one drawing become several frames, which listTiles() brings back to
        // one tile.
        for (const std::string& name : words(child.required("name"))) {
            addFrame(file, name, frame);
        }
    }
}

void Sheets::addPart(const std::string& sheetFile, const std::string& name, const Element& drawing,
                     const std::string& group) {
    addFrame(sheetFile, name, {.drawing = Drawing::from(drawing), .group = group});
}

void Sheets::addFrame(const std::string& sheetFile, const std::string& name, Frame frame) {
    const Where where = frame.drawing.where;
    // A name must be unique across all sheets, not just in its own, because sheetOf() is given
    // nothing but the name.
    if (const auto [earlier, added] = sheetByFrame_.emplace(name, sheetFile); !added) {
        throw Mistake(where, "the frame \"{}\" is already drawn at {}", name,
                      sheets_[earlier->second].frames[name].drawing.where.text());
    }
    // addPart() may name a sheet that no element has declared; it is created here with both flags
    // as they are by default.
    sheets_.try_emplace(sheetFile, Sheet{.where = where}).first->second.frames.emplace(name, std::move(frame));
}

void Sheets::addPicture(const Element& picture) {
    picture.allowOnly("path size origin zoom");
    if (const auto [earlier, added] = pictures_.emplace(picture.required("path"), Drawing::from(picture)); !added) {
        throw Mistake(picture.where, "\"{}\" is already drawn at {}", earlier->first, earlier->second.where.text());
    }
}

// Null means that no sheet has this frame. Otherwise the pointer leads into the table itself.
const std::string* Sheets::sheetOf(const std::string& frame) const {
    const auto found = sheetByFrame_.find(frame);
    return found == sheetByFrame_.end() ? nullptr : &found->second;
}

void Sheets::bake(const Bake& bake) const {
    std::vector<std::function<void()>> drawing;
    for (const auto& entry : pictures_) {
        const std::string path = "package/" + entry.first;
        if (!bake.outputs.isCurrent(path, Fingerprint().add(entry.second.svg), entry.second.where)) {
            // `path` lives for one turn of the loop and is copied; `entry` refers to the table,
            // which outlasts the drawing.
            drawing.push_back([&, path] { bake.outputs.put(path, entry.second.render().toPng()); });
        }
    }

    std::vector<SheetJob> jobs;
    std::vector<std::string> preloaded;
    for (const auto& [file, sheet] : sheets_) {
        if (SheetJob job(file, sheet); !job.isCurrent(bake.outputs)) {
            jobs.push_back(std::move(job));
        }
        if (sheet.preload) {
            preloaded.push_back(file);
        }
    }
    // Starts only when `jobs` is complete: the closures keep references to tiles inside the jobs,
    // which a growing vector would move.
    for (SheetJob& job : jobs) {
        for (Tile& tile : job.listTiles()) {
            drawing.push_back([&tile] {
                const Bitmap whole = tile.frame->drawing.render();
                // An untrimmed tile keeps the full size of its drawing, so its offset comes out as
                // 0.
                tile.ink = tile.frame->trim ? whole.inkBox() : Box{0, 0, whole.width, whole.height};
                tile.pixels = whole.cut(tile.ink);
            });
        }
    }
    // Pictures and tiles of all sheets share one queue, so a large sheet is spread over the cores.
    // The call returns when all are drawn, which finish() depends on.
    parallelFor(drawing.size(), [&](std::size_t i) { drawing[i](); });
    parallelFor(jobs.size(), [&](std::size_t i) { jobs[i].finish(bake.outputs); });

    // The game splits this list at CRLF.
    bake.outputs.write("package/plist.txt", fmt::format("{}", fmt::join(preloaded, "\r\n")), Where::at(bake.sources));
}

}  // namespace baker
