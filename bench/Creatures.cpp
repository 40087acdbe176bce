/*
 * Times the rebuilding of two lists, an animal shop's and a silo's, once both hold many kinds, and
 * checks that the rebuilds read no file. The fixture writes skeleton files to a temporary folder
 * and puts an extended provider in place of the global one. The test does this before it opens
 * either view, and composes the stage once before the timing, so that first reads are not counted.
 */
#include <filesystem>
#include <fstream>

#include "bench/Figure.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/scene/Stage.h"
#include "tests/support/Folders.h"
#include "tests/support/game/Journey.h"
#include "views/animals/GranaryView.h"
#include "views/trade/AnimalShopView.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/animals/Granary.h"

namespace bench {
namespace {

using namespace kyv;

constexpr int kRancherId = 15;
constexpr int kSilo = 22003;
// The same id is written out in the `fodderlist` JSON below, so the two must change together.
constexpr int kHay = 12010;
constexpr int kKinds = 16;
constexpr int kSiloKinds = 10;

class CreatureFigure : public Journey {
protected:
    /// The sample's two farm animals and fourteen more that wear the hen's skeleton; the first ten eat hay.
    void addKinds() {
        for (int id = 3; id <= kKinds; ++id) {
            for (const char* extension : {".json", ".atlas"}) {
                const std::filesystem::path file = skins.path() / fmt::format("spine/domestic/{}_1{}", id, extension);
                std::filesystem::create_directories(file.parent_path());
                // The stream is a temporary that closes at the end of this statement, so each file
                // is complete before the folder joins the search path.
                std::ofstream(file, std::ios::binary)
                    << files::read(fmt::format("spine/domestic/1_1{}", extension)).value();
            }
        }
        files::addSearchPath(skins.path(), true);
        Json rows = Json::array();
        for (int id = 3; id <= kKinds; ++id) {
            const std::string fodder = id <= kSiloKinds ? R"([{"itemId": 12010}])" : "[]";
            rows.push(Json::parse(fmt::format(
                R"({{"animalid": {}, "category": 1, "level": {}, "name": "鸡{}", "price": 10, "maxstages": 3,
                     "fodderlist": {}}})",
                id, id, id, fodder)));
        }
        // The new kinds are loaded into a copy, and the former pointer is kept for the destructor
        // to put back.
        provider = *AnimalProvider::instance;
        provider.loadAnimalJson(rows);
        sample = std::exchange(AnimalProvider::instance, &provider);
    }
    // The pointer has to be restored here: `provider` is destroyed right after this body, and the
    // global pointer would dangle. `sample` is null if `addKinds` never ran.
    ~CreatureFigure() override {
        if (sample) {
            AnimalProvider::instance = sample;
        }
    }

    test::TemporaryFolder skins;
    AnimalProvider provider;
    AnimalProvider* sample = nullptr;
};

TEST_F(CreatureFigure, creature_cells) {
    enterFarm();
    addKinds();
    auto* shop = views().showView<AnimalShopView>(UINAME::AnimalShop);
    shop->initUI(kRancherId, AnimalShopView::kFarmAnimals);
    auto& silo = dynamic_cast<Granary&>(*MainGame::instance->getAllBuildingsByItemId(kSilo).at(0));
    silo.fodderKinds[kHay] = 100;
    auto* granary = views().showView<GranaryView>(UINAME::Granary);
    granary->initData(&silo);
    // A list short of kinds would have less to rebuild, so both sizes are checked before the
    // timing.
    ASSERT_EQ(shop->listedCount(), kKinds);
    ASSERT_EQ(granary->cells().size(), static_cast<std::size_t>(kSiloKinds));
    Stage::get().compose();

    const std::size_t reads = files::readCount();
    const Pair millis = medianMillis(
        300,
        [&] {
            shop->initData();
            Stage::get().compose();
        },
        [&] {
            granary->initData(&silo);
            Stage::get().compose();
        });
    const std::size_t readsSince = files::readCount() - reads;
    EXPECT_EQ(readsSince, 0u) << "a rebuild reads no skeleton again";
    // The slower of the two lists has to meet the bound, about 4.17 ms.
    report("creature-cells", std::max(millis.first, millis.second), Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("the shop of {} creatures {:.2f} ms, the silo of {} kinds {:.2f} ms, {} files read since the "
                       "first build",
                       kKinds, millis.first, kSiloKinds, millis.second, readsSince));
}

}  // namespace
}  // namespace bench
