/*
 * Drives three help surfaces of the album through the test harness: the introduction of an item,
 * the list of places for an item, and the tips panel. The introduction and the panel are checked
 * by taps that must or must not close them. The list is filled three times in one view from
 * CollectionSystem's navigation table, so that table is written before the first initData().
 */
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/collection/CollectionSystem.h"
#include "tests/support/game/ModelTest.h"
#include "views/album/CollectionItemNavigateView.h"
#include "views/album/ItemIntroduceView.h"
#include "views/album/TipsPanel.h"

namespace kyv {
namespace {

class ItemHelp : public test::ModelTest {
protected:
    ItemHelp() { loadSampleData(); }

    // Counts direct children that are layouts; other nodes in the inner container are skipped.
    static int rows(const ui::ScrollView& list) {
        int found = 0;
        for (const Ref<Node>& child : list.inner().children()) {
            found += dynamic_cast<const ui::Layout*>(child.get()) ? 1 : 0;
        }
        return found;
    }
};

TEST_F(ItemHelp, TheIntroductionShowsTheItemAndStaysOpenUnderTheAlbum) {
    auto& introduction = *views().showView<ItemIntroduceView>(UINAME::ItemIntroduce);
    introduction.setData(19001);
    EXPECT_EQ(textOf("bg/name"), "郁金香");
    EXPECT_EQ(textOf("bg/description"), "像一只只小酒杯。");
    const auto* picture = introduction.widget("bg").childByName<ui::Image>("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame()->name, "item_19001");

    // No page holds it: the button does nothing.
    tap("btn");
    EXPECT_EQ(sent(), test::Frames{});
    EXPECT_TRUE(isOpen(UINAME::ItemIntroduce));
    tap(Vec2{60, 60});
    EXPECT_FALSE(isOpen(UINAME::ItemIntroduce));
}

TEST_F(ItemHelp, AFewPlacesKeepTheListAndMoreGrowIt) {
    CollectionSystem& codex = *CollectionSystem::instance;
    codex.navigation[12001].clear();
    for (int place = 0; place < 6; ++place) {
        codex.navigation[12001].push_back({5, 10 + place, 20, fmt::format("林子{}", place)});
    }
    // Copies the first four of the six places, so it must follow the loop.
    codex.navigation[12005].assign(codex.navigation[12001].begin(), codex.navigation[12001].begin() + 4);

    auto& few = *views().showView<CollectionItemNavigateView>(UINAME::CollectionItemNavigate);
    few.initData(12005);
    auto& list = few.widget<ui::ScrollView>("scroll");
    EXPECT_EQ(list.innerSize(), list.size());
    EXPECT_EQ(rows(list), 4);

    few.initData(12001);
    // Six rows with five gaps give 546 + 40 = 586; the 99 subtracted below is one row plus its
    // gap.
    EXPECT_EQ(list.innerSize().height, 91 * 6 + 8 * 5);
    EXPECT_EQ(rows(list), 6);
    EXPECT_EQ(list.inner().children()[2]->position(), (Vec2{0, 586 - 99}));
    snapshot("places");

    // An id with no places must also clear the six rows left by the filling above.
    few.initData(99999);
    EXPECT_EQ(rows(list), 0);
}

TEST_F(ItemHelp, TheTipsPanelWithACloserClosesOnATapOutsideThePictureOnly) {
    // Held by the test's own Ref, so parent() can still be read once the panel has closed.
    const Ref<TipsPanel> tip = TipsPanel::create(22064, 1.0f, true);
    tip->setPosition({960, 540});
    views().addChildUILayer(tip.get());
    tap(tip->children().back()->toWorld({40, 40}));
    EXPECT_NE(tip->parent(), nullptr);
    tap(Vec2{200, 200});
    EXPECT_EQ(tip->parent(), nullptr);

    const Ref<TipsPanel> placed = TipsPanel::create(22064, 1, 1.0f);
    EXPECT_EQ(placed->children().front()->anchor(), (Vec2{0.1f, 0}));
}

}  // namespace
}  // namespace kyv
