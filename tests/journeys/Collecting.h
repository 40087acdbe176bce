#pragma once

#include "tests/support/game/Journey.h"
#include "views/album/CollectionItemView.h"
#include "views/album/MainCollectionView.h"
#include "views/album/SuccessView.h"

/// What a player does in the album and among the achievements, both opened from the town menu, with touches alone.
/// The test ends when it cannot be done.
namespace kyv::collecting {

inline MainCollectionView& album() { return Journey::view<MainCollectionView>(UINAME::MainCollection); }
inline SuccessView& achievements() { return Journey::view<SuccessView>(UINAME::Success); }

inline void openAlbum(Journey& journey) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("collection");
    ASSERT_TRUE(Journey::isOpen(UINAME::MainCollection));
    journey.waitForTouches();
}

inline CollectionItemView& itemPage() {
    CollectionItemView* page = album().itemPage();
    if (!page) {
        throw std::runtime_error("the album shows no item page");
    }
    return *page;
}

/// Shows the page of that name: its button, and in a group the sub-tab that reads so.
inline void showPage(Journey& journey, const std::string& name) {
    const auto& buttons = album().buttons();
    const auto found = std::ranges::find_if(
        buttons, [&name](const auto& button) { return std::ranges::find(button->names, name) != button->names.end(); });
    ASSERT_NE(found, buttons.end()) << name;
    TagBtn& button = **found;
    if (album().selected() != &button || (button.name != name && !button.open)) {
        journey.tap(*button.touchArea);
        journey.runFor(0.3f);
    }
    if (button.name != name) {
        std::vector<std::string> tabs;
        std::ranges::copy_if(button.names, std::back_inserter(tabs),
                             [&button](const auto& each) { return each != button.name; });
        const auto index = static_cast<std::size_t>(std::ranges::find(tabs, name) - tabs.begin());
        ASSERT_LT(index, album().childTabs().size()) << name;
        journey.tap(*album().childTabs()[index]);
        journey.runFor(0.3f);
    } else if (button.open) {
        journey.tap(*button.touchArea);
        journey.runFor(0.3f);
    }
    ASSERT_EQ(album().checkTagType(), *MainCollectionView::kindOf(name)) << name;
}

inline void openAchievements(Journey& journey) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("Image_chengjiu");
    ASSERT_TRUE(Journey::isOpen(UINAME::Success));
    EXPECT_FALSE(Journey::isOpen(UINAME::PlayerInfo));
    journey.waitForTouches();
}

/// Chooses a category of the achievements, pushing the column up for the last two.
inline void chooseCategory(Journey& journey, int category) {
    if (category >= 3) {
        const Vec2 middle = Journey::screenCenter(achievements().widget<Node>("btnScroll"));
        journey.drag(middle, middle + Vec2{0, 400});
    }
    journey.tap(*achievements().widget<Node>("btnScroll").findDescendant(fmt::format("category{}", category)));
    ASSERT_EQ(static_cast<int>(achievements().currentType()), category);
}

}  // namespace kyv::collecting
