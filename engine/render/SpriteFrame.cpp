/*
 * Loads sheets of sprite frames from JSON and keeps the frames in a cache that threads share, by
 * name. `loadSheet` reads a sheet under the exclusive lock and enters its frames, while lookups
 * take the lock shared. A sheet is stored once by its normalised path, with each name that led to
 * it pointing there, so that `dropSheet` can undo the whole load by any of those names.
 */
#include "engine/render/SpriteFrame.h"

#include <map>
#include <mutex>
#include <shared_mutex>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"
#include "engine/core/StringMap.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* source) : SpriteFrame(source, {{}, source ? source->size() : Size{}}) {}
SpriteFrame::SpriteFrame(Texture* source, const Rect& area) : texture(source), rect(area), size(area.size()) {}

// Scales the box by shown size over full size: a frame 100 wide shown at 200 turns a box from x 10
// to 40 into one from 20 to 80.
Rect SpriteFrame::stretchedTrimmedBox(Size shown) const {
    return Affine{shown.width / size.width, 0, 0, shown.height / size.height}.apply(trimmedBox());
}

namespace frames {
namespace {

namespace fs = std::filesystem;

struct Sheet {
    std::vector<Ref<SpriteFrame>> frames;
    std::vector<std::string> textureFiles;
};

struct FrameCache {
    std::shared_mutex mutex;
    StringMap<Ref<SpriteFrame>> byName;
    /// By where the file lies, since the search paths let several names lead to one sheet.
    std::map<fs::path, Sheet> sheets;
    // The names that sheets were asked for by. Each path in here is also a key of `sheets`, as
    // both change under one lock.
    StringMap<fs::path> sheetPaths;
};

Vec2 pointOf(const Json& pair) { return {pair[0].asFloat(), pair[1].asFloat()}; }

Ref<SpriteFrame> readFrame(const std::string& name, const Json& entry, Texture& texture) {
    const Json& numbers = entry["rect"];
    const Rect rect{numbers[0].asFloat(), numbers[1].asFloat(), numbers[2].asFloat(), numbers[3].asFloat()};
    const Rect whole{{}, texture.size()};
    // Exactly four numbers, no negative size, and both opposite corners within the texture;
    // otherwise the frame is refused.
    if (numbers.size() != 4 || rect.width < 0 || rect.height < 0 || !whole.contains(rect.origin()) ||
        !whole.contains({rect.maxX(), rect.maxY()})) {
        return nullptr;
    }
    Ref<SpriteFrame> frame = make<SpriteFrame>(&texture, rect);
    frame->name = name;
    // Without a size of its own the frame is taken as untrimmed: a rect of 30 by 20 gives a size
    // of 30 by 20.
    frame->size = {entry["size"][0].asFloat(rect.width), entry["size"][1].asFloat(rect.height)};
    frame->offset = pointOf(entry["offset"]);
    if (entry.has("anchor")) {
        frame->anchor = pointOf(entry["anchor"]);
    }
    const Json& insets = entry["insets"];
    frame->insets = {insets[0].asFloat(), insets[1].asFloat(), insets[2].asFloat(), insets[3].asFloat()};
    return frame;
}

std::optional<Sheet> readSheet(std::string_view file, const fs::path& path) {
    const Json document = Json::parse(files::read(path.string()).value_or(""));
    if (!document["pages"].isArray()) {
        log::damaged("sheet", file, "no list of pages");
        return std::nullopt;
    }
    Sheet sheet;
    for (const Json& page : document["pages"].items()) {
        // By way of the search paths, so that an update can replace the texture alone.
        const std::string& textureFile =
            sheet.textureFiles.emplace_back((fs::path(file).parent_path() / page["texture"].asString()).string());
        const Ref<Texture> texture = textures::load(textureFile);
        // A missing texture fails the whole sheet, while a bad frame further down is logged and
        // left out.
        if (!texture) {
            return std::nullopt;
        }
        for (const auto& [name, entry] : page["frames"].members()) {
            if (const Ref<SpriteFrame> frame = readFrame(name, entry, *texture)) {
                sheet.frames.push_back(frame);
            } else {
                log::damaged("sheet", file, fmt::format("frame {} lies outside its texture", name));
            }
        }
    }
    return sheet;
}

}  // namespace

bool isSheetLoaded(std::string_view file) {
    auto& cache = lasting<FrameCache>();
    const std::shared_lock lock(cache.mutex);
    return cache.sheetPaths.contains(file);
}

bool loadSheet(std::string_view file) {
    if (isSheetLoaded(file)) {
        return true;
    }
    const std::optional<fs::path> found = files::find(file);
    if (!found) {
        log::missing("sheet", file);
        return false;
    }
    // Makes paths such as "a/../b" and "b" one key.
    const fs::path path = found->lexically_normal();
    auto& cache = lasting<FrameCache>();
    const std::scoped_lock lock(cache.mutex);
    // Asked again under the exclusive lock, since another thread may have loaded the sheet after
    // the first check. The lock is held while reading, so nothing that `readSheet` calls may use
    // this cache: the mutex is not recursive.
    if (!cache.sheets.contains(path)) {
        std::optional<Sheet> sheet = readSheet(file, path);
        if (!sheet) {
            return false;
        }
        for (const Ref<SpriteFrame>& frame : sheet->frames) {
            // A frame of the same name from an earlier sheet is replaced here, though that sheet
            // still holds it.
            cache.byName[frame->name] = frame;
        }
        cache.sheets[path] = std::move(*sheet);
    }
    cache.sheetPaths.emplace(file, path);
    return true;
}

void dropSheet(std::string_view file) {
    auto& cache = lasting<FrameCache>();
    const std::scoped_lock lock(cache.mutex);
    const auto known = cache.sheetPaths.find(file);
    if (known == cache.sheetPaths.end()) {
        return;
    }
    // Taking the node out keeps its path and frames alive for the steps below, even after the
    // names that led to it are erased.
    const auto dropped = cache.sheets.extract(known->second);
    std::erase_if(cache.sheetPaths, [&](const auto& entry) { return entry.second == dropped.key(); });
    for (const Ref<SpriteFrame>& frame : dropped.mapped().frames) {
        // The name may since have passed to another sheet's frame or to one given to `add`; that
        // one stays.
        if (const auto listed = cache.byName.find(frame->name);
            listed != cache.byName.end() && listed->second == frame) {
            cache.byName.erase(listed);
        }
    }
    for (const std::string& textureFile : dropped.mapped().textureFiles) {
        textures::drop(textureFile);
    }
}

Ref<SpriteFrame> find(std::string_view name) {
    auto& cache = lasting<FrameCache>();
    const std::shared_lock lock(cache.mutex);
    const auto found = cache.byName.find(name);
    return found == cache.byName.end() ? nullptr : found->second;
}

Ref<SpriteFrame> get(std::string_view name) {
    Ref<SpriteFrame> frame = find(name);
    if (!frame) {
        log::missing("frame", name);
    }
    return frame;
}

// A cached frame wins over a texture file of the same name. A frame made from a file is not
// cached, so each such call makes a new one.
Ref<SpriteFrame> picture(std::string_view name) {
    if (Ref<SpriteFrame> frame = find(name); frame || name.empty()) {
        return frame;
    }
    const Ref<Texture> texture = textures::load(name);
    if (!texture) {
        return nullptr;
    }
    Ref<SpriteFrame> frame = make<SpriteFrame>(texture);
    frame->name = name;
    return frame;
}

void add(std::string_view name, SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // A frame that already has a name keeps it, though it is listed under the one given here, and
    // `drop` needs that one.
    if (frame->name.empty()) {
        frame->name = name;
    }
    auto& cache = lasting<FrameCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byName[std::string(name)] = frame;
}

void drop(std::string_view name) {
    auto& cache = lasting<FrameCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byName.erase(std::string(name));
}

void dropAll() {
    auto& cache = lasting<FrameCache>();
    const std::scoped_lock lock(cache.mutex);
    // All three go together, so that no sheet counts as loaded once its frames are gone.
    cache.byName.clear();
    cache.sheets.clear();
    cache.sheetPaths.clear();
}

}  // namespace frames
}  // namespace engine
