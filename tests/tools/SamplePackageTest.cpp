/*
 * Holds the baked sample package against the tables that the game reads, since picture names made
 * from ids are not seen by the baker. The fixture first loads the sheets named in plist.txt, and
 * after that the tests can ask for frames and skeletons by name. One test goes through items and
 * buildings, one through the cards' figures, and one follows the residents' scripts from talk to
 * talk. The last cuts the residents' pictures out of their pages and compares them pixel by pixel.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/animation/Skeleton.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/render/Bitmap.h"
#include "tests/support/Harness.h"

// The game builds most picture names from ids at run time, where the baker cannot check them.
namespace engine {
namespace {

/// Rows of the residents' table from this id on are places that a mission leads to, which have no talk and no figure.
constexpr int kFirstPlaceId = 100000;

class EngineSamplePackage : public test::Harness {
protected:
    EngineSamplePackage() {
        files::addSearchPath("res/");
        std::istringstream list(*files::read("plist.txt"));
        // Reading by words takes the "\r\n" between the names as plain space, so no name keeps a
        // stray "\r".
        for (std::string sheet; list >> sheet;) {
            frames::loadSheet(sheet);
        }
    }

    static Json table(const std::string& name) {
        return Json::parse(*files::read((test::bakedFolder() / "bucket" / (name + ".json")).string()));
    }
    /// A frame's pixels, cut from the page of its sheet that holds it.
    static Bitmap pixelsOf(const std::string& sheet, const std::string& frame) {
        const Json plist = Json::parse(*files::read(fmt::format("plist/{}.plist", sheet)));
        for (const Json& page : plist["pages"].items()) {
            const std::vector<int> rect = page["frames"][frame]["rect"].asInts();
            // A page without the frame gives no four numbers, so the search goes on to the next
            // page of the sheet.
            if (rect.size() != 4) {
                continue;
            }
            const std::optional<Bitmap> whole =
                Bitmap::decode(*files::read(fmt::format("plist/{}", page["texture"].asString())));
            Bitmap cut(rect[2], rect[3]);
            for (int y = 0; y < rect[3]; ++y) {
                for (int x = 0; x < rect[2]; ++x) {
                    cut.at(x, y) = whole->at(rect[0] + x, rect[1] + y);
                }
            }
            return cut;
        }
        ADD_FAILURE() << "no frame " << frame << " in " << sheet;
        // The test has failed by now. The empty picture only lets the caller run on to report the
        // others.
        return {};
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
        // Only the types named here are looked at; an item of any other type passes without a
        // check.
        switch (item["type"].asInt()) {
            case 8: play(fmt::format("crop/{}", id), {"level1", "level2", "level3"}); break;
            case 9:
            case 18:
                for (const char* season : {"spring", "summer", "autumn", "winter"}) {
                    // Four seasons by three stages make twelve skeletons for each tree, and each
                    // must have all four animations. The stump below has one picture for the whole
                    // year.
                    for (int stage = 1; stage <= 3; ++stage) {
                        play(fmt::format("tree/{}/{}_{}", season, id, stage),
                             {"idle", "tree_hurt", "fall_to_left", "fall_to_right"});
                    }
                }
                frames::get(fmt::format("tree_{}_3_stump", id));
                break;
            case 23:
            case 40:
                // The id decides both the name and the number of variants: 23004 needs wall_4_1 to
                // wall_4_19, while 40002 needs roomwall_2_1 to roomwall_2_42.
                for (int variant = 1; variant <= (id < 24000 ? 19 : 42); ++variant) {
                    frames::get(fmt::format("{}wall_{}_{}", id < 24000 ? "" : "room", id % 1000, variant));
                }
                break;
            case 25:
                // Every kind of road must lie on the same page as the first road's plain piece.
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
        // The picture is one cell wider than the ground that the building takes, at 128 pixels a
        // cell: a width of 3 needs 512.
        EXPECT_EQ(picture->size.width, (building["mapOccupyWidth"].asInt() + 1) * 128) << picture->name;
    }
}

TEST_F(EngineSamplePackage, EveryCardHasAWholeFigure) {
    const Json cards = table("cards");
    ASSERT_GT(cards.size(), 0U);
    // Figures are numbered from 1 to the number of cards, whatever ids the table holds. For each
    // card 4 sides by 2 poses, 3 gaits and 11 actions make 64 frames.
    for (std::size_t card = 1; card <= cards.size(); ++card) {
        for (const char side : {'u', 'r', 'd', 'l'}) {
            for (const char* pose : {"", "lift_"}) {
                frames::get(fmt::format("chr{}_{}{}", card, pose, side));
            }
            for (const char* gait : {"", "lift_", "walk_"}) {
                // Only frame 8 of a gait is looked up, and below only frame 4 of an action, not
                // the ones before them.
                frames::get(fmt::format("chr{}_{}{}8", card, gait, side));
            }
            for (const char* action : {"axe", "sickle", "pickaxe", "shovel", "hoe", "harvest", "watercan", "fishcast",
                                       "fishing", "refill", "finishfish"}) {
                frames::get(fmt::format("chr{}_{}_{}4", card, action, side));
            }
        }
    }
}

/// Small talk raises a resident's favour once a day only where its script says so, in the line's automatic action.
TEST_F(EngineSamplePackage, EveryResidentsSmallTalkRaisesItsFavour) {
    constexpr int kDailyChat = 9;
    constexpr int kSetTalkProgress = 10;
    std::map<int, const Json*> scripts;
    const Json list = table("getTalkScriptList");
    for (const Json& script : list.items()) {
        // These point into `list`, which therefore has to outlive the map and whatever `actionsOf`
        // returns.
        scripts[script["scriptId"].asInt()] = &script;
    }
    // Gathers the actions of all lines of a script. An unknown script gives none, so a talk that
    // leads nowhere fails below for want of a daily chat.
    const auto actionsOf = [&](int scriptId) {
        std::vector<const Json*> actions;
        if (const auto found = scripts.find(scriptId); found != scripts.end()) {
            for (const Json& line : (*found->second)["message"].items()) {
                for (const Json& action : line["action"].items()) {
                    actions.push_back(&action);
                }
            }
        }
        return actions;
    };
    const Json residents = table("npcList");
    ASSERT_GT(residents.size(), 0U);
    for (const Json& resident : residents.items()) {
        const int npcId = resident["npcId"].asInt();
        if (npcId >= kFirstPlaceId) {
            continue;
        }
        // The script it starts with, and every one that its talks move it on to.
        std::vector<int> talks{resident["defaultScript"].asInt()};
        // The list grows while it is walked, so this goes by index: an iterator would not survive
        // a push_back that moves the numbers.
        for (std::size_t next = 0; next < talks.size(); ++next) {
            bool chats = false;
            for (const Json* action : actionsOf(talks[next])) {
                const Json& data = (*action)["data"];
                // The action counts only if it runs by itself and names this very resident and
                // nothing more.
                chats = chats || ((*action)["action"].asInt() == kDailyChat && (*action)["autoexec"].asBool() &&
                                  data.size() == 1 && data[0].asInt() == npcId);
                // The data are a resident and its next script. Moves of another resident are
                // passed over, and a script already in the list is not added again, so talks that
                // lead back to each other still come to an end.
                if ((*action)["action"].asInt() == kSetTalkProgress && data.size() == 2 && data[0].asInt() == npcId &&
                    std::ranges::find(talks, data[1].asInt()) == talks.end()) {
                    talks.push_back(data[1].asInt());
                }
            }
            EXPECT_TRUE(chats) << resident["name"].asString() << "'s script " << talks[next];
        }
    }
}

/// The share of what two figures cover, their feet put together, where they differ in shape or plainly in colour.
double unlikeness(const Bitmap& a, const Bitmap& b) {
    // A pixel less than half opaque counts as empty, so soft edges and faint shadows do not tell
    // figures apart.
    constexpr int kOpaque = 128;
    constexpr int kPlainlyOther = 60;
    const int width = std::max(a.width(), b.width());
    const int height = std::max(a.height(), b.height());
    // (x, y) from the bottom middle.
    const auto at = [](const Bitmap& picture, int x, int y) -> std::optional<Color> {
        const int column = x + picture.width() / 2;
        const int row = picture.height() - 1 - y;
        // Pictures of different sizes are read over the larger one's area, so a place outside the
        // smaller is simply empty.
        if (column < 0 || column >= picture.width() || row < 0 || picture.at(column, row).a < kOpaque) {
            return std::nullopt;
        }
        return picture.at(column, row);
    };
    int covered = 0;
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = -width / 2; x < width / 2; ++x) {
            const std::optional<Color> p = at(a, x, y);
            const std::optional<Color> q = at(b, x, y);
            // Ground that neither figure covers is left out, or wide margins would make any two
            // figures look alike.
            if (!p && !q) {
                continue;
            }
            ++covered;
            // A place differs if one figure alone covers it, or if the three channels are more
            // than 60 apart in sum: 20, 20 and 21 are enough, 20 in each are not.
            differing +=
                !p || !q || std::abs(p->r - q->r) + std::abs(p->g - q->g) + std::abs(p->b - q->b) > kPlainlyOther;
        }
    }
    // Two blank pictures count as the same, and so fail a test that wants them unlike.
    return covered == 0 ? 0 : static_cast<double>(differing) / covered;
}

/// A player tells each resident from every other and from every card's figure by its look alone.
TEST_F(EngineSamplePackage, EveryResidentLooksLikeNoOneElse) {
    // Resident 18 walks as the second card by the game's own rule.
    constexpr int kWalksAsACard = 18;
    constexpr int kDrawnCards = 5;
    constexpr double kLeastUnlike = 0.2;
    std::vector<std::pair<std::string, Bitmap>> residents;
    const Json list = table("npcList");
    for (const Json& resident : list.items()) {
        // The resident that walks as a card would be the same as that card, and places have no
        // figure to cut.
        if (const int id = resident["npcId"].asInt(); id != kWalksAsACard && id < kFirstPlaceId) {
            residents.emplace_back(resident["name"].asString(),
                                   pixelsOf(fmt::format("npc{}", id), fmt::format("npc{}_d", id)));
        }
    }
    std::vector<std::pair<std::string, Bitmap>> cards;
    for (int card = 1; card <= kDrawnCards; ++card) {
        cards.emplace_back(fmt::format("card {}", card),
                           pixelsOf(fmt::format("chr{}", card), fmt::format("chr{}_d", card)));
    }
    // With fewer than two residents the loops would compare no pair and the test would pass for
    // nothing.
    ASSERT_GT(residents.size(), 1U);
    for (std::size_t i = 0; i < residents.size(); ++i) {
        // Starting after i takes each pair once and never sets a resident against itself.
        for (std::size_t j = i + 1; j < residents.size(); ++j) {
            EXPECT_GT(unlikeness(residents[i].second, residents[j].second), kLeastUnlike)
                << residents[i].first << " and " << residents[j].first;
        }
        for (const auto& [card, figure] : cards) {
            EXPECT_GT(unlikeness(residents[i].second, figure), kLeastUnlike) << residents[i].first << " and " << card;
        }
    }
}

}  // namespace
}  // namespace engine
