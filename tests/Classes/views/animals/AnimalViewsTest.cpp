/*
 * Opens the shop for farm animals and pets, the granary, the product chooser and the data bubble
 * of an animal, and checks their layout numbers, texts and purchases. The fixture swaps
 * AnimalProvider::instance for a copy of the sample for the length of a test, so addKinds() can
 * enlarge the tables without touching the original. Views are filled after showView() returns
 * them, and a parameterised fixture repeats the shop, granary and chooser at two window widths.
 */
#include <gmock/gmock.h>

#include "actors/player/Player.h"
#include "engine/animation/Skeleton.h"
#include "engine/io/Json.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/pets/AnimalModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/animals/AnimalDataNode.h"
#include "views/animals/AnimalProductView.h"
#include "views/animals/FodderNode.h"
#include "views/animals/GranaryView.h"
#include "views/trade/AnimalShopView.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/animals/Granary.h"

namespace kyv {
namespace {

constexpr int kRancherId = 15;
constexpr int kHen = 1;
// The kind drawn at 0.55 in the shop, where the others are drawn at 0.7.
constexpr int kLivestock = 2002;
constexpr int kSilo = 22003;
constexpr int kHay = 12010;

class AnimalViews : public Holdings {
protected:
    // The kinds that a test adds stay with it.
    AnimalViews() : sample_(std::exchange(AnimalProvider::instance, &provider_)) { provider_ = *sample_; }
    // Restores the sample before provider_ is destroyed, so instance is not left pointing at a
    // dead object.
    ~AnimalViews() override { AnimalProvider::instance = sample_; }

    /// Adds farm animals from id 3 on until there are `count` kinds, one of them the large livestock. They eat hay.
    static void addKinds(int count) {
        // The last id becomes 2002, so for 17 the loop adds 3 to 16 and 2002 to the two sample
        // kinds: 14 + 1 + 2. For 2 it adds nothing. Kinds stay loaded between calls, so within a
        // test the counts must rise.
        Json rows = Json::array();
        for (int id = 3; id <= count; ++id) {
            const int kind = id == count ? kLivestock : id;
            rows.push(Json::parse(fmt::format(R"({{"animalid": {}, "category": 2, "level": {}, "name": "牲口{}",
                                                  "price": 10, "maxstages": 3, "fodderlist": [{{"itemId": {}}}]}})",
                                              kind, id, id, kHay)));
        }
        AnimalProvider::instance->loadAnimalJson(rows);
    }

    // Declared before sample_, so it is already built when the initialiser of sample_ stores its
    // address.
    AnimalProvider provider_;
    AnimalProvider* sample_;
    AnimalShopView& openRanch() {
        auto* shop = views().showView<AnimalShopView>(UINAME::AnimalShop);
        shop->initUI(kRancherId, AnimalShopView::kFarmAnimals);
        return *shop;
    }
};

TEST_F(AnimalViews, TheShopGrowsWhenItsRowsPassTheSceneAndDrawsTheLivestockSmaller) {
    expectLog("spine/domestic/");
    struct Case {
        int kinds;
        float height;
    };
    // 500 is the floor for a short list, and 600 holds both 13 and 16 kinds; the 17th starts a new
    // row and adds 155.
    for (const Case& each : {Case{2, 500}, Case{13, 600}, Case{16, 600}, Case{17, 755}}) {
        addKinds(each.kinds);
        AnimalShopView& shop = openRanch();
        EXPECT_EQ(shop.listedCount(), each.kinds);
        EXPECT_EQ(shop.widget<ui::ScrollView>("scroll").innerSize().height, each.height) << each.kinds;
        views().hideView(UINAME::AnimalShop);
    }
    // Opened once more after the loop, with the 17 kinds still loaded: 16 figures at 0.7 and one
    // at 0.55.
    AnimalShopView& shop = openRanch();
    EXPECT_EQ(shop.widget<ui::Text>("text_shopName").string(), "牛伯的牧场");
    std::vector<float> scales;
    for (const Ref<Node>& figure : shop.widget<Node>("pei_img_parent").children()) {
        scales.push_back(figure->scale().x);
    }
    EXPECT_EQ(std::ranges::count(scales, 0.55f), 1);
    EXPECT_EQ(std::ranges::count(scales, 0.7f), 16);
    EXPECT_EQ(shop.selectedIndex(), 0);
}

TEST_F(AnimalViews, ThePetShopToastsOnlyABoughtPetAndNamesThePetItAskedFor) {
    constexpr int kPetSellerId = 16;
    game().townLevel = 3;
    game().money = 2000;
    // The shop asks the avatar whether a pet follows it already.
    const Ref<Player> avatar = make<Player>();
    Player::instance = avatar;
    // Clears Player::instance even when an ASSERT leaves the test early. It is declared after
    // avatar, so it runs before avatar is released.
    struct Forget {
        ~Forget() { Player::instance = nullptr; }
    } forget;
    // As at the start of a game, the model hears the reply before the shop does.
    AnimalModel::getInstance();
    auto* shop = views().showView<AnimalShopView>(UINAME::AnimalShop);
    shop->initUI(kPetSellerId, AnimalShopView::kPets);
    ASSERT_EQ(shop->listedCount(), 2);
    const auto name = [shop] { return shop->widget<ui::Text>("text_name").string(); };
    // Saved now, because the selection changes before the reply that needs this name.
    const std::string asked = name();
    waitForTouches();
    takeToasts();
    expectLog("BUY_PET");
    tap("img_buy");
    EXPECT_THAT(sent(), testing::ElementsAre(testing::StartsWith("0186 ")));
    receive("0186 ERROR");
    EXPECT_THAT(takeToasts(), testing::IsEmpty()) << "a refusal is no purchase";
    EXPECT_EQ(shop->widget<ui::Text>("text_myMoney").string(), "铜钱：2000");

    runFor(0.6f);
    tap("img_buy");
    ASSERT_THAT(sent(), testing::Contains(testing::StartsWith("0186 ")));
    // Moves the selection while the purchase is still open, so the toast has to use the pet asked
    // for and not the one on show.
    tap(shop->grid().area(1)->worldBox().center());
    ASSERT_NE(name(), asked);
    receive("0186 600");
    EXPECT_THAT(takeToasts(), testing::ElementsAre(fmt::format("获得了{}。", asked)));
    EXPECT_EQ(shop->widget<ui::Text>("text_myMoney").string(), "铜钱：1400");
}

TEST_F(AnimalViews, TheSiloGrowsByItsRowsFromElevenKinds) {
    expectLog("spine/domestic/");
    auto& silo = dynamic_cast<Granary&>(build(kSilo, 71));
    silo.fodderKinds[kHay] = 100;
    struct Case {
        int kinds;
        float height;
    };
    // Three rows of 285 px with 15 px between them.
    for (const Case& each : {Case{2, 600}, Case{10, 600}, Case{11, 885}, Case{15, 885}, Case{16, 1185}}) {
        // Two rows need 285 * 2 + 15 = 585, below the floor of 600, so 10 kinds still fit; 11 need
        // 885 and 16 need 1185.
        addKinds(each.kinds);
        auto* granary = views().showView<GranaryView>(UINAME::Granary);
        granary->initData(&silo);
        EXPECT_EQ(granary->cells().size(), static_cast<std::size_t>(each.kinds));
        EXPECT_EQ(granary->widget<ui::ScrollView>("scroll").innerSize().height, each.height) << each.kinds;
        const Vec2 last = granary->cells().back()->position();
        // The division is between integers and gives the last cell's row: 11 kinds give 10 / 5 = 2
        // and y = 885 - 600 = 285; 10 kinds give row 1 and y = 300.
        EXPECT_EQ(last.y, each.height - 300 * static_cast<float>((each.kinds - 1) / 5)) << each.kinds;
        views().hideView(UINAME::Granary);
    }
}

TEST_F(AnimalViews, TheBubbleShowsWholeHoursAndAGrownAnimalsProduct) {
    const AnimalData& hen = AnimalProvider::instance->getAnimalData(kHen);
    const Ref<AnimalDataNode> bubble = AnimalDataNode::create();
    ASSERT_NE(bubble, nullptr);
    struct Case {
        bool grown;
        bool ready;
        std::int64_t remaining;
        std::string_view time;
        bool skeleton;
    };
    // Milliseconds are cut to whole hours: 5,400,000 is 1.5 hours and reads 1, while 3,599,999
    // reads 0. A grown animal has another picture in place of the skeleton, and once its product
    // is ready the product's name replaces the time.
    for (const Case& each : {Case{false, false, 5'400'000, "1小时", true}, Case{false, false, 3'599'999, "0小时", true},
                             Case{true, false, 7'200'000, "2小时", false}, Case{true, true, 0, "鸡蛋", false}}) {
        bubble->setData(4, each.grown, each.ready, &hen, each.remaining);
        EXPECT_EQ(bubble->widget<ui::Text>("friendT").string(), "4");
        EXPECT_EQ(bubble->widget<ui::Text>("timeT").string(), each.time);
        const auto& pictures = bubble->widget<Node>("frame").children();
        // One bubble serves the four cases, so a single picture means that the previous one was
        // removed.
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(dynamic_cast<const Skeleton*>(pictures.front().get()) != nullptr, each.skeleton);
        EXPECT_FLOAT_EQ(pictures.front()->scale().x, each.skeleton ? 0.5f : 0.3f);
    }
}

TEST_F(AnimalViews, TheChooserMarksTheCurrentProductAndOkWithoutAChoiceChangesNothing) {
    const Ref<Animal> hen = Animal::createFor(kHen);
    hen->setAnimalId(kHen);
    auto* chooser = views().showView<AnimalProductView>(UINAME::AnimalProduct);
    ASSERT_NE(chooser, nullptr);
    // With product 0 nothing is selected, and OK must leave hen->product empty; with 1 the only
    // item is selected, and OK keeps it.
    hen->setProduct(0);
    chooser->setData(hen);
    ASSERT_EQ(chooser->items().size(), 1u);
    EXPECT_EQ(chooser->selectedIndex(), -1) << "the hen gives nothing yet";
    waitForTouches();
    tap("Image_ok");
    EXPECT_FALSE(isOpen(UINAME::AnimalProduct));
    EXPECT_FALSE(hen->product);

    // OK closed the view, so it is shown again and the old pointer is replaced.
    chooser = views().showView<AnimalProductView>(UINAME::AnimalProduct);
    hen->setProduct(1);
    chooser->setData(hen);
    EXPECT_EQ(chooser->selectedIndex(), 0);
    EXPECT_EQ(chooser->widget<ui::ScrollView>("ScrollView_bg").innerSize().width, 820) << "one cell fits";
    snapshot("chooser");
    waitForTouches();
    tap("Image_ok");
    ASSERT_TRUE(hen->product);
    EXPECT_EQ(hen->product->id, 1);
}

/// Each screen on the window of a phone of either width: it stands in the middle and closes from the edge.
class AnimalScreensInAWindow : public AnimalViews, public testing::WithParamInterface<Size> {};

TEST_P(AnimalScreensInAWindow, StandInTheMiddleAndCloseFromTheEdge) {
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    openRanch();
    step(30);
    // Measured from the middle, the button stays 340 to the right in both windows: at 1300 of 1920
    // and at 1540 of 2400.
    EXPECT_NEAR(showing("img_buy").worldBox().center().x - windowSize().width / 2, 1040 - 700, 1);
    snapshot("ranch");
    tap(Vec2{12, windowSize().height / 2});
    EXPECT_FALSE(isOpen(UINAME::AnimalShop));

    auto& silo = dynamic_cast<Granary&>(build(kSilo, 71));
    silo.fodderKinds[kHay] = 100;
    silo.fodderStock[kHay] = 40;
    fill({{kHay, 5}});
    auto* granary = views().showView<GranaryView>(UINAME::Granary);
    granary->initData(&silo);
    step(30);
    snapshot("silo");
    waitForTouches();
    tap("addBtn");
    step(30);
    snapshot("picker");
    // Closes the picker opened from the granary; the granary gets a tap of its own afterwards.
    tap(Vec2{windowSize().width - 12, 12});
    EXPECT_FALSE(isOpen(UINAME::SelectFodder));
    tap(Vec2{windowSize().width - 12, windowSize().height / 2});
    EXPECT_FALSE(isOpen(UINAME::Granary));

    const Ref<Animal> hen = Animal::createFor(kHen);
    hen->setAnimalId(kHen);
    hen->setProduct(1);
    auto* chooser = views().showView<AnimalProductView>(UINAME::AnimalProduct);
    chooser->setData(hen);
    step(30);
    snapshot("chooser");
    tap("Image_ok");
    EXPECT_FALSE(isOpen(UINAME::AnimalProduct));
}

INSTANTIATE_TEST_SUITE_P(Aspects, AnimalScreensInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
