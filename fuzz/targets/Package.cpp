/*
 * Feeds the readers of the package's files, one format for each input. feed() picks the format,
 * writes the rest to a file below the data folder and calls read(), which loads it by name or
 * parses the bytes directly. What can be shown comes back as a node, which is put in the scene for
 * two ticks, so that updating and drawing meet the loaded data as well.
 */
#include <fstream>

#include "engine/animation/Skeleton.h"
#include "engine/audio/SoundBank.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneFile.h"
#include "fuzz/Target.h"
#include "tests/support/game/MapTest.h"

namespace fuzz {
namespace {

using namespace kyv;
using namespace std::string_literals;

/// The package's file formats. An input's first byte chooses the format, and the rest is the file.
class Package : public TargetOn<test::MapTest> {
public:
    Package() { files::addSearchPath(dataFolder(), true); }

    std::vector<std::string> seeds() override {
        std::vector<std::string> all;
        const auto add = [&](Format format, const std::string& bytes) {
            // The same layout that feed() takes apart: a scene seed begins with a byte of 0, a
            // sheet seed with a byte of 1.
            all.push_back(static_cast<char>(format) + bytes);
        };
        for (const auto& [format, file] : {std::pair(Format::Scene, "game/login/LoginPhoneView.csb"),
                                           {Format::Scene, "game/set/SetView.csb"},
                                           {Format::Sheet, "plist/demo.plist"},
                                           {Format::Picture, "plist/demo.png"},
                                           {Format::Skeleton, "spine/loading/loading1.json"},
                                           {Format::Map, "maps/map_101.tmj"},
                                           {Format::GidMap, "maps/gidmap.xml"},
                                           {Format::Boxes, "MoveCollision.json"}}) {
            add(format, files::read(file).value());
        }
        add(Format::Scene,
            R"(<scene><list name="a" gap="4"><rich size="90 0">字 a</rich><checkbox/><bar grow="up"/></list>)"
            R"(<timeline><track node="a" property="x" keys="0:1 1:9"/></timeline></scene>)");
        // The s suffix keeps the whole length. Made from a plain literal, the string would end at
        // the first zero byte, after five characters.
        add(Format::Bank, "KBNK\1\0\0\0\1\0\0\0a\2\0\0\0\1\0\2\0"s);
        add(Format::Settings, R"({"bgmvolume":0.5,"server":"x"})");
        return all;
    }

    void feed(std::string_view input) override {
        if (input.empty()) {
            return;
        }
        // The remainder folds larger bytes onto the nine formats: 13 % 9 is 4, which is Map.
        const auto format = static_cast<Format>(input[0] % static_cast<int>(Format::Count));
        // A new name each time, since what has been read is remembered by its name.
        const std::string name = format == Format::GidMap
                                     ? "maps/gidmap.xml"
                                     : fmt::format("{}/input{}", format == Format::Map ? "maps" : "plist", ++inputs_);
        // loadGidMap() takes no name, so its input has to lie at the one fixed path, written anew
        // each time.
        const std::filesystem::path file = dataFolder() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << input.substr(1);

        const Ref<Node> node = read(format, name, input.substr(1));
        scene().addChild(node);
        // The first tick lets no time pass and composes the node as it was loaded. The second
        // moves timelines and animations on by 0.7 before composing again.
        for (const float dt : {0.f, 0.7f}) {
            Stage::get().tick(dt, [] { Stage::get().compose(); });
        }
        scene().removeChild(node);
        std::filesystem::remove(file);
    }

private:
    enum class Format { Scene, Sheet, Picture, Skeleton, Map, GidMap, Boxes, Bank, Settings, Count };

    // Returns a node for the formats that can be shown, and null for those where reading is the
    // whole test.
    Ref<Node> read(Format format, const std::string& name, std::string_view bytes) {
        switch (format) {
            case Format::Scene: {
                Ref<Node> root = scenes::load(name);
                if (const std::optional<Action> timeline = scenes::timeline(name)) {
                    root->runAction(*timeline);
                }
                return root;
            }
            case Format::Sheet: {
                frames::loadSheet(name);
                // The image is made while the sheet is loaded, and the sheet is dropped before the
                // image is returned. The ticks in feed() therefore draw an image whose sheet has
                // gone.
                Ref<Node> image = make<ui::Image>("demo/row.png");
                image->setSize({300, 200});
                frames::dropSheet(name);
                return image;
            }
            case Format::Skeleton: {
                // Only the skeleton's JSON comes from the input; the atlas is the package's own.
                Ref<Skeleton> skeleton = make<Skeleton>(name, "spine/loading/loading1.atlas");
                skeleton->play("idle", true);
                skeleton->bounds();
                return skeleton;
            }
            case Format::Map: {
                Ref<GameMap> map = GameMap::create();
                map->mapId = kFirstHomeMapId;
                map->loadTmj(name);
                return map;
            }
            // Pictures, boxes and banks are read straight from the bytes, without the file that
            // feed() has written.
            case Format::Picture: Bitmap::decode(bytes); break;
            case Format::GidMap: GameMap::loadGidMap(); break;
            case Format::Boxes:
                // Two readers get the same bytes, one after the other.
                game().initMoveCollisionData(bytes);
                game().initBuildingManData(bytes);
                break;
            case Format::Bank: SoundBank::parse(bytes, name); break;
            case Format::Settings:
                settings::open(dataFolder() / name);
                settings::getFloat("bgmvolume");
                break;
            case Format::Count: break;
        }
        return nullptr;
    }

    std::uint64_t inputs_ = 0;
};

}  // namespace

std::unique_ptr<Target> makeTarget() { return std::make_unique<Package>(); }

}  // namespace fuzz
