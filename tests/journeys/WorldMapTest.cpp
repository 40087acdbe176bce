#include "actors/player/Player.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/World.h"
#include "tests/support/game/Journey.h"
#include "views/worldmap/MiniMapView.h"
#include "world/areas/MapUnlockManager.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kMeadowOnTheMap = 6;
constexpr int kWoodOnTheMap = 12001;
/// The z-order of the player's marker among the markers; its portrait lies on another layer.
constexpr int kPlayerMarkerOrder = 9;

TEST_F(Journey, WorldMap) {
    const auto worldMap = []() -> MiniMapView& { return view<MiniMapView>(UINAME::MiniMap); };
    // Drags the map until the place is in the middle of its window, or as near as it goes.
    const auto bringIntoView = [&](const std::function<Vec2()>& place) {
        waitForTouches();
        const Vec2 middle = screenCenter(showing("ScrollView"));
        for (int pull = 0; pull < 6 && place().distanceTo(middle) > 100; ++pull) {
            const Vec2 way = middle - place();
            drag(middle + Vec2{0, 150}, middle + Vec2{0, 150} + way.normalized() * std::min(way.length(), 400.f));
        }
        return place();
    };
    const auto tapOnMap = [&](int col, int row) {
        tap(bringIntoView([&] {
            return worldMap().container().toWorld(
                *worldMap().pointOf(kHomeFarmMapId, Vec2{col + 0.5f, row + 0.5f} * kTileSize));
        }));
    };
    const auto tapCircle = [&](const char* name) { tap(bringIntoView([&] { return screenCenter(showing(name)); })); };

    server().act(kAccount, [](server::Request& request) {
        for (auto& [id, building] : server::editMap(request, kMeadowOnTheMap).buildings) {
            building.opened = true;
        }
    });
    enterFarm();
    tap("minimap");
    snapshot("1-guide");
    tap("guideMask");
    EXPECT_FALSE(isShowing("guideMask"));
    snapshot("2-open");
    for (int i = 0; i < 6; ++i) {
        tap("down");
    }
    EXPECT_EQ(worldMap().container().scale().x, 0.5f);
    snapshot("3-whole");
    for (int i = 0; i < 5; ++i) {
        tap("up");
    }

    // The house describes itself, and the pond cannot be walked on.
    tapOnMap(52, 12);
    ASSERT_TRUE(isOpen(UINAME::BuildingDes));
    snapshot("4-house");
    tap("closeBtn");
    tapOnMap(45, 19);
    EXPECT_TRUE(isShowing("cilubutong.png"));

    // An area opens only once all that it demands is there.
    tapOnMap(46, 60);
    ASSERT_TRUE(isOpen(UINAME::UnLockMap));
    snapshot("5-lacking");
    tap("unlock");
    ASSERT_TRUE(isOpen(UINAME::UnLockMap));
    tap("closeBtn");
    tap("closeBtn");
    grant(kWoodOnTheMap, 20);
    server().act(kAccount, [](server::Request& request) { server::addBeauty(request, 10); });
    logInAgain();
    const int wood = inBackpack(kWoodOnTheMap);
    const int money = game().money;
    tap("minimap");
    tapOnMap(46, 60);
    takeToasts();
    tap("unlock");
    settle();
    EXPECT_THAT(takeToasts(), Contains("解锁区域成功！"));
    EXPECT_FALSE(isShowing("cloud1"));
    EXPECT_TRUE(isShowing("cloud2"));

    // A tap on open ground sends the avatar there, behind the map.
    tapOnMap(60, 18);
    EXPECT_TRUE(isShowing("didian.png"));
    EXPECT_TRUE(waitUntil(
        [] {
            return Player::instance->pos.distanceTo(Vec2{60.5f, 18.5f} * kTileSize) < 2 * kTileSize;
        },
        1200));
    runFor(2);

    takeToasts();
    tapCircle("circle5");
    EXPECT_THAT(takeToasts(), ElementsAre("“传送阵”未解锁，请前往解锁。"));
    tapCircle("circle6");
    tap("enter");
    EXPECT_FALSE(isOpen(UINAME::MiniMap));
    // The switch's screen stays for its bar's ten seconds.
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::LoadingSwitch); }, 60));
    runFor(4);
    ASSERT_TRUE(isOpen(UINAME::LoadingSwitch));
    snapshot("switching");
    ASSERT_TRUE(
        waitUntil([] { return game().getCurrentMapId() == kMeadowOnTheMap && !isOpen(UINAME::LoadingSwitch); }, 1200));
    snapshot("6-arrived");

    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), kMeadowOnTheMap);
    EXPECT_TRUE(MapUnlockManager::instance->entries.at(1).unlocked);
    EXPECT_EQ(inBackpack(kWoodOnTheMap), wood - 20);
    EXPECT_EQ(game().money, money - 300);
}

/// What the world map has drawn of that kind on its picture.
template <class T>
std::vector<const T*> onThePicture(MiniMapView& worldMap) {
    std::vector<const T*> found;
    for (const Node* layer : worldMap.container().children()) {
        for (const Node* child : layer->children()) {
            if (const auto* each = dynamic_cast<const T*>(child)) {
                found.push_back(each);
            }
        }
    }
    return found;
}

bool holds(const Rect& outer, const Rect& inner) {
    return outer.contains(inner.origin()) && outer.contains({inner.maxX(), inner.maxY()});
}

class WorldMapInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(WorldMapInAWindow, ShowsItsPictureToTheFrame) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    tap("minimap");
    tap("guideMask");
    MiniMapView& worldMap = view<MiniMapView>(UINAME::MiniMap);
    const Rect window = showing("ScrollView").worldBox();
    const Rect frame = showing("bg").worldBox();

    // Between the buttons on the left and the list of townsfolk on the right, the map's window is the one that the
    // layers are culled to, and it reaches as near to the frame's border above as below.
    EXPECT_EQ(window.size(), Size(1260, 950));
    EXPECT_NEAR(window.y - frame.y, frame.maxY() - window.maxY(), 8);
    for (const Ref<Node>& part : showing("bg").children()) {
        if (const auto* list = dynamic_cast<const ui::ScrollView*>(part.get()); list && list->name() != "ScrollView") {
            EXPECT_GE(list->worldBox().x, window.maxX()) << "the townsfolk's list lies over the map";
        }
    }

    // Every name lies on the map's picture, where dragging brings it whole into the window.
    const Rect picture = worldMap.container().worldBox();
    const std::vector<const ui::Text*> names = onThePicture<ui::Text>(worldMap);
    ASSERT_THAT(names, testing::Not(IsEmpty()));
    for (const ui::Text* name : names) {
        EXPECT_TRUE(holds(picture, name->worldBox())) << name->string() << " at " << name->worldBox();
    }
    // Not even the names of neighbours, such as the night stall and the gathering place, run together.
    for (auto name = names.begin(); name != names.end(); ++name) {
        for (auto other = std::next(name); other != names.end(); ++other) {
            EXPECT_FALSE((*name)->worldBox().intersects((*other)->worldBox()))
                << (*name)->string() << " at " << (*name)->worldBox() << " and " << (*other)->string() << " at "
                << (*other)->worldBox();
        }
    }

    // The player's marker points at the avatar in front of the house with a tip in the middle of its lowest 24 points,
    // under the portrait. Neither the tip, nor the square above it, nor the portrait covers a name.
    std::vector<Rect> marker;
    for (const ui::Image* image : onThePicture<ui::Image>(worldMap)) {
        if (image->name() != "player") {
            continue;
        }
        const Rect box = image->worldBox();
        if (image->localOrder() != kPlayerMarkerOrder) {
            marker.push_back(box);
            continue;
        }
        const float tip = box.height * 24 / 124;
        marker.push_back({box.x + box.width / 3, box.y, box.width / 3, tip});
        marker.push_back({box.x, box.y + tip, box.width, box.height - tip});
    }
    ASSERT_EQ(marker.size(), 3u);
    for (const Rect& part : marker) {
        for (const ui::Text* name : names) {
            EXPECT_FALSE(part.intersects(name->worldBox()))
                << name->string() << " at " << name->worldBox() << " under the marker's " << part;
        }
    }
    snapshot("open");
}

INSTANTIATE_TEST_SUITE_P(Aspects, WorldMapInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
