// kyv-bake SOURCES OUTPUT: turns the text sources of the sample package into the files that the game and the local
// server read. docs/package.md describes the sources.

#include <algorithm>
#include <cstdio>

#include "tools/baker/Files.h"
#include "tools/baker/Maps.h"
#include "tools/baker/Scenes.h"
#include "tools/baker/Skeletons.h"
#include "tools/baker/Sounds.h"
#include "tools/baker/Template.h"

namespace baker {
namespace {

/// The XML sources with their templates worked out, in the order of their paths.
std::vector<Element> readSources(const fs::path& folder) {
    // Works in two passes, because a source may call a template from a file that is read after it.
    Library library;
    for (const fs::path& script : filesBelow(folder / "art", ".lua")) {
        library.addScript(script);
    }
    std::vector<Element> roots;
    for (const char* subfolder : {"art", "scenes", "sounds", "theme"}) {
        for (const fs::path& file : filesBelow(folder / subfolder, ".xml")) {
            Element& root = roots.emplace_back(readXml(file));
            // Comes before takeTemplates, while the <def> children are still in the root, so it is
            // given the templates' bodies too.
            spellOutIcons(root);
            library.takeTemplates(root);
        }
    }
    // A worker writes to its own element of `roots` and otherwise reads the finished library.
    parallelFor(roots.size(), [&](std::size_t i) { roots[i] = library.expand(roots[i]); });
    return roots;
}

void bakeXmlSources(const Bake& bake) {
    Sheets sheets;
    Theme theme;
    // What needs every frame and style to be known first.
    std::vector<std::function<void()>> jobs;

    std::vector<Element> roots = readSources(bake.sources);
    for (Element& root : roots) {
        if (root.tag == "scene") {
            fs::path path = "res" / fs::path(root.where.file).lexically_relative(bake.sources / "scenes");
            // "scenes/ui/menu.xml" becomes "res/ui/menu.csb". The path is local to this pass and
            // so is copied into the job; the root is held by reference, so `roots` must not grow
            // or shrink from here on.
            jobs.push_back([&, path = path.replace_extension(".csb")] { bakeScene(bake, path, root, theme, sheets); });
            continue;
        }
        if (root.tag != "package") {
            throw Mistake(root.where, "a source is a <scene> or a <package>");
        }
        for (Element& element : root.children) {
            if (element.tag == "sheet") {
                sheets.addSheet(element);
                element.children.clear();
            } else if (element.tag == "picture") {
                sheets.addPicture(element);
            } else if (element.tag == "skeleton") {
                // Called at once, while bakeSkeleton waits among the jobs, so the sheets have been
                // through this for all skeletons before the first job runs.
                collectParts(element, sheets);
                jobs.push_back([&] { bakeSkeleton(bake, element, sheets); });
            } else if (element.tag == "bank") {
                jobs.push_back([&] { bakeBank(bake, element); });
            } else if (element.tag == "installed") {
                jobs.push_back([&] { copyInstalled(bake, element); });
            } else if (element.tag == "color" || element.tag == "style") {
                theme.add(element);
            } else {
                throw Mistake(element.where, "a package holds sheet, picture, skeleton, bank, installed, color, style");
            }
        }
    }
    // Jobs run in no fixed order and share `sheets` and `theme`, so one must not count on
    // another's work. The sheets are baked after them.
    parallelFor(jobs.size(), [&](std::size_t i) { jobs[i](); });
    sheets.bake(bake);
}

/// Each step reads its own sources and claims its own outputs.
constexpr void (*kSteps[])(const Bake&) = {copyFiles, bakeXmlSources, bakeMaps};

int run(const fs::path& sources, const fs::path& output) {
    // /proc/self/exe is the running program itself, so a changed baker yields a different
    // fingerprint.
    Outputs outputs(output, Fingerprint().add(readFile("/proc/self/exe")).value());
    try {
        for (const auto step : kSteps) {
            step({sources, outputs});
        }
        // Reached when all steps have returned. After a failure, the steps that did not run have
        // claimed nothing, so their outputs must not be taken for stale.
        outputs.removeStale();
    } catch (...) {
        // The record is saved on failure too, and the exception goes on to main, which prints it.
        outputs.saveRecord();
        throw;
    }
    outputs.saveRecord();
    if (outputs.filesWritten() > 0) {
        fmt::print("baked {} files\n", outputs.filesWritten());
    }
    return 0;
}

}  // namespace
}  // namespace baker

// Exits with 2 for wrong arguments, 1 for a failed bake and 0 otherwise. The count is tested
// first, so argv[1] exists when it is looked at.
int main(int argc, char** argv) {
    if (argc != 3 || !std::filesystem::is_directory(argv[1])) {
        std::fputs("usage: kyv-bake SOURCE-FOLDER OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    try {
        return baker::run(argv[1], argv[2]);
    } catch (const std::exception& mistake) {
        fmt::print(stderr, "{}\n", mistake.what());
        return 1;
    }
}
