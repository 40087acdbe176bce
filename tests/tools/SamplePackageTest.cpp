#include <sstream>

#include "engine/animation/Skeleton.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "tests/support/Harness.h"

// The game builds most picture names from ids at run time, where the baker cannot check them.
namespace engine {
namespace {

class EngineSamplePackage : public test::Harness {
protected:
    EngineSamplePackage() {
        files::addSearchPath("res/");
        std::istringstream list(*files::read("plist.txt"));
        for (std::string sheet; list >> sheet;) {
            frames::loadSheet(sheet);
        }
    }

    static Json table(const std::string& name) {
        return Json::parse(*files::read((test::bakedFolder() / "bucket" / (name + ".json")).string()));
    }
    /// A missing one fails the test through the log.
    static void play(const std::string& stem, std::initializer_list<const char*> animations) {
        const Ref<Skeleton> skeleton = Skeleton::load("spine/" + stem);
        for (const char* animation : animations) {
            skeleton->play(animation, false);
            EXPECT_FALSE(skeleton->bounds().empty()) << stem << " " << animation;
        }
    }
};

TEST_F(EngineSamplePackage, EverythingThatCanStandOnAMapHasItsPictures) {
    const Json items = table("items");
    for (const Json& item : items.items()) {
        const int id = item["itemId"].asInt();
        switch (item["type"].asInt()) {
            case 8: play(fmt::format("crop/{}", id), {"level1", "level2", "level3"}); break;
            case 9:
            case 18:
                for (const char* season : {"spring", "summer", "autumn", "winter"}) {
                    for (int stage = 1; stage <= 3; ++stage) {
                        play(fmt::format("tree/{}/{}_{}", season, id, stage),
                             {"idle", "tree_hurt", "fall_to_left", "fall_to_right"});
                    }
                }
                frames::get(fmt::format("tree_{}_3_stump", id));
                break;
            case 23:
            case 40:
                for (int variant = 1; variant <= (id < 24000 ? 19 : 42); ++variant) {
                    frames::get(fmt::format("{}wall_{}_{}", id < 24000 ? "" : "room", id % 1000, variant));
                }
                break;
            case 25:
                EXPECT_EQ(frames::get(fmt::format("road_{}_255_48", id))->texture,
                          frames::get("road_25001_0")->texture);
                break;
            case 30: play(fmt::format("trunk/{}", id), {"level0", "level1", "level2"}); break;
            case 34: frames::get(fmt::format("crop_{}_3", id)); break;
            case 55: frames::get(fmt::format("carpet_{}", id)); break;
        }
    }
    const Json buildings = table("buildingData");
    for (const Json& building : buildings.items()) {
        const Ref<SpriteFrame> picture = frames::get(building["partList"][0]["name"].asString());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size.width, (building["mapOccupyWidth"].asInt() + 1) * 128) << picture->name;
    }
}

TEST_F(EngineSamplePackage, EveryCardHasAWholeFigure) {
    const Json cards = table("cards");
    ASSERT_GT(cards.size(), 0U);
    for (std::size_t card = 1; card <= cards.size(); ++card) {
        for (const char side : {'u', 'r', 'd', 'l'}) {
            for (const char* pose : {"", "lift_"}) {
                frames::get(fmt::format("chr{}_{}{}", card, pose, side));
            }
            for (const char* gait : {"", "lift_", "walk_"}) {
                frames::get(fmt::format("chr{}_{}{}8", card, gait, side));
            }
            for (const char* action : {"axe", "sickle", "pickaxe", "shovel", "hoe", "harvest", "watercan", "fishcast",
                                       "fishing", "refill", "finishfish"}) {
                frames::get(fmt::format("chr{}_{}_{}4", card, action, side));
            }
        }
    }
}

}  // namespace
}  // namespace engine
