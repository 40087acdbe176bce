/*
 * Tests the silo's list of fodder kinds and the picker that moves fodder from the backpack into
 * the silo. The fixture builds one silo in the world, and the tests write its stock directly, open
 * the list and then tap their way through. The views read the same silo object, so a test sets the
 * stock before open(), and after a put it checks the silo, the backpack and the rebuilt list.
 */
#include <gmock/gmock.h>

#include "engine/ui/Controls.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/animals/FodderNode.h"
#include "views/animals/GranaryView.h"
#include "views/animals/SelectFodderView.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/PoultryHouse.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;

class SiloViews : public Holdings {
protected:
    static constexpr int kHenHouse = 22002;
    static constexpr int kSilo = 22003;
    static constexpr int kHay = 12010;
    static constexpr int kHen = 1;

    // The silo takes up to 100 hay. The cast is to a reference, so a kSilo that built anything but
    // a Granary would throw here instead of leaving a null to trip over later.
    SiloViews() : silo(dynamic_cast<Granary&>(build(kSilo, 71))) { silo.fodderKinds[kHay] = 100; }

    // The hens go straight into the house's list, with ids from 1 to count, and no server message
    // is involved.
    void houseHens(int count) {
        auto& house = dynamic_cast<AnimalHouse&>(build(kHenHouse, 72));
        for (int id = 1; id <= count; ++id) {
            const Ref<Animal> hen = Animal::createFor(kHen);
            hen->setAnimalId(kHen);
            hen->setId(id);
            house.houseAnimals.push_back(hen);
        }
    }
    GranaryView& open() {
        auto* view = views().showView<GranaryView>(UINAME::Granary);
        view->initData(&silo);
        return *view;
    }
    /// What the cell's two-part texts say: the stock, then the days.
    static std::vector<std::string> figures(const FodderNode& cell) {
        std::vector<std::string> said;
        for (const Ref<Node>& child : cell.children()) {
            // Children of other types are skipped and the order of the children is kept, so the
            // expected pairs depend on the stock being added before the days.
            if (const auto* text = dynamic_cast<const ui::RichText*>(child.get())) {
                said.push_back(text->string());
            }
        }
        return said;
    }
    // The view is dereferenced at once, so the picker has to be open; the tests assert that before
    // they call this.
    SelectFodderView& picker() { return *views().getView<SelectFodderView>(UINAME::SelectFodder); }

    Granary& silo;
};

TEST_F(SiloViews, EachKindShowsItsFodderAndTheDaysThatItLastsTheAnimalsOfTheMap) {
    // 20 hay among 7 hens is about 2.86 each, and the cell shows the whole days, 2.
    houseHens(7);
    silo.fodderStock[kHay] = 20;
    GranaryView& view = open();
    ASSERT_EQ(view.cells().size(), 2u) << "the hen and the duck both eat hay";
    EXPECT_THAT(figures(*view.cells()[0]), ElementsAre("20/100", "2天"));
    EXPECT_THAT(figures(*view.cells()[1]), ElementsAre("20/100", "0天")) << "no duck lives here";
    EXPECT_EQ(view.selectedFodderId(), kHay);
    EXPECT_EQ(view.selectedCapacity(), 100);
    EXPECT_EQ(view.selectedAmount(), 20);
    EXPECT_EQ(view.widget<ui::ScrollView>("scroll").innerSize().height, 600) << "ten kinds or fewer keep the scene's";
    snapshot("silo");
}

TEST_F(SiloViews, AFullSiloTakesNoMoreAndThePickerStaysWithinWhatFitsAndWhatIsHeld) {
    silo.fodderStock[kHay] = 100;
    open();
    // Drops whatever toasts are already waiting, so that the one checked below comes from the tap.
    takeToasts();
    tap("addBtn");
    EXPECT_THAT(takeToasts(), Contains("饲料仓已满"));
    EXPECT_FALSE(isOpen(UINAME::SelectFodder));

    // Two limits now differ: 100 - 95 = 5 more fit, but the backpack holds only 2. Calling open()
    // again initialises the view from the changed stock.
    silo.fodderStock[kHay] = 95;
    fill({{kHay, 2}});
    open();
    waitForTouches();
    tap("addBtn");
    ASSERT_TRUE(isOpen(UINAME::SelectFodder));
    waitForTouches();
    // Eight presses overshoot on purpose, to show that the amount stops at 5.
    for (int press = 0; press < 8; ++press) {
        tap("add");
        runFor(0.6f);
    }
    EXPECT_EQ(picker().putAmount(), 5) << "only five more fit";
    EXPECT_FALSE(picker().canPut()) << "the backpack holds two";
    // The bar measures the 5 against the capacity of 100, not against the 5 that fit, which would
    // make it full.
    EXPECT_EQ(picker().widget<ui::LoadingBar>("loading").percent(), 5);
    snapshot("picker");
    tap("putBtn");
    runFor(0.6f);
    EXPECT_EQ(silo.fodderStock[kHay], 95) << "a grey button does nothing";
    // Reducing stops at 1. One more add makes 2, just what the backpack holds, so the put goes
    // through and 95 + 2 = 97.
    for (int press = 0; press < 8; ++press) {
        tap("reduce");
        runFor(0.6f);
    }
    EXPECT_EQ(picker().putAmount(), 1);
    tap("add");
    runFor(0.6f);
    tap("putBtn");
    runFor(0.6f);
    EXPECT_EQ(silo.fodderStock[kHay], 97);
    EXPECT_FALSE(isOpen(UINAME::SelectFodder));
    EXPECT_EQ(bag().getItemAmountByItemId(kHay), 0);
    // The silo and the backpack change at once, but the list is redrawn from an event, so that has
    // to be delivered before the cells are read.
    deliverEvents();
    EXPECT_THAT(figures(*view<GranaryView>(UINAME::Granary).cells()[0]), ElementsAre("97/100", "0天"))
        << "the put rebuilds the list";
}

TEST_F(SiloViews, ThePickersAlbumButtonAsksForTheCodexAndOpensTheAlbum) {
    open();
    waitForTouches();
    tap("addBtn");
    ASSERT_TRUE(isOpen(UINAME::SelectFodder));
    waitForTouches();
    // Empties the messages of the opening steps, so that the codex request found below comes from
    // the album button.
    sent();
    tap("collectionBtn");
    runFor(0.1f);
    EXPECT_THAT(sent(), Contains("0260 "));
    EXPECT_TRUE(isOpen(UINAME::MainCollection));
}

}  // namespace
}  // namespace kyv
