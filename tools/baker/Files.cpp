/*
 * Brings files into the outputs unchanged: whole source folders by a table of destinations, and
 * single system files named by an element. JSON goes through readJsonText() on the way.
 */
#include "tools/baker/Files.h"

namespace baker {

void copyFiles(const Bake& bake) {
    constexpr std::pair<const char*, const char*> kFolders[] = {
        {"files", "package/"}, {"scripts", "package/src/"}, {"tables", "bucket/"}};
    for (const auto& [from, to] : kFolders) {
        const fs::path folder = bake.sources / from;
        for (const fs::path& file : filesBelow(folder)) {
            bake.outputs.write(to + file.lexically_relative(folder).string(),
                               file.extension() == ".json" ? readJsonText(file) : readFile(file), Where::at(file));
        }
    }
}

void copyInstalled(const Bake& bake, const Element& element) {
    element.allowOnly("path from");
    const fs::path from = element.required("from");
    if (!fs::is_regular_file(from)) {
        throw Mistake(element.where, "{} is not installed", from.string());
    }
    const std::string path = "package/" + element.required("path");
    // Path, size and time of change stand in for the contents, so a large file whose stamp is
    // still current is not read again.
    const std::string stamp = fmt::format("{} {} {}", from.string(), fs::file_size(from),
                                          fs::last_write_time(from).time_since_epoch().count());
    if (!bake.outputs.isCurrent(path, Fingerprint().add(stamp), element.where)) {
        bake.outputs.put(path, readFile(from));
    }
}

}  // namespace baker
