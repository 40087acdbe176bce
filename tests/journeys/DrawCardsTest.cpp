/*
 * Draws cards from both pools and checks that the award pop-up, the backpack, the owned cards and
 * the counter agree. What a draw brings is left to chance, so the tests compare the screen with
 * the model's own award list and with counts taken earlier, not with fixed cards. `DrawCards` goes
 * on through the card hub, a new login and the store, which sells the paper for the second pool.
 * `DrawInAWindow` repeats the draw and the contents at two window sizes, for the snapshots.
 */
#include "core/screens/popups/CommomPopView.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "tests/journeys/Lists.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/ExtractCardInfoView.h"
#include "views/cards/ExtractCardModel.h"
#include "views/cards/ExtractCardView.h"
#include "views/cards/NewCardView.h"

namespace kyv {
namespace {

// Silver paper pays for the draws on the first tab, gold paper for those on the second, one sheet
// a draw.
constexpr int kSilverPaper = 33001;
constexpr int kGoldPaper = 33002;
constexpr int kGoldPapersBought = 10;
constexpr int kGoldPapersPrice = 100;
// Enough for the single draw and the ten together: 12 - 11 leaves one sheet.
constexpr int kNewAccountPapers = 12;

void openDraw(Journey& journey) {
    journey.tap("btn_kachi");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::ExtractCard); }));
    // The panel can be open while its counter still reads "0/0". A caller that compared the
    // counter at that moment would read the placeholder.
    ASSERT_TRUE(journey.waitUntil([&journey] { return journey.textOf("txt_count") != "0/0"; }));
    journey.waitForTouches();
}

/// The award pop-up's lines.
std::string awards() {
    // Gives the first text in the pop-up's list, which holds all the awards in one string. Without
    // such a text the result is empty, and the check of the opening word in `draw` fails.
    for (const Ref<Node>& child :
         Journey::view<CommomPopView>(UINAME::CommomPop).widget<ui::ScrollView>("scroll").inner().children()) {
        if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
            return text->string();
        }
    }
    return "";
}

// Lines are separated and not ended by a break, so two breaks make three lines.
int lineCount(const std::string& text) { return static_cast<int>(std::ranges::count(text, '\n')) + 1; }

/// Draws, and checks that the pop-up lists every award, one a line: a new card, fragments by card, an item.
void draw(Journey& journey, std::string_view button, int lines) {
    journey.tap(button);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::CommomPop); }));
    const std::string shown = awards();
    EXPECT_TRUE(shown.starts_with("获得"));
    const std::vector<cardAward> listed = ExtractCardModel::getInstance()->getAwardCardList();
    ASSERT_FALSE(listed.empty());
    // `lines` is an upper bound: copies of the same card share one line with their count, so ten
    // draws may well give fewer than ten lines.
    EXPECT_LE(std::ssize(listed), lines);
    EXPECT_EQ(lineCount(shown), std::ssize(listed)) << shown;
    for (const cardAward& award : listed) {
        // An award's id belongs to a card or to an item, depending on its kind. `card` is
        // therefore read only in the two branches for cards, and an item's name comes from
        // `ItemProvider`.
        const CharacterTemplate* card = CharacterSystem::instance->getTemplate(award.id);
        const std::string line = award.kind == cardAward::Item
                                     ? "物品" + ItemProvider::instance->getTemplate(award.id)->name
                                 : award.kind == cardAward::NewCard ? "角色" + card->name
                                                                    : fmt::format("{}碎片x{}", card->name, award.count);
        // Searched anywhere in the text, since the first line also carries the opening word. The
        // order of the awards is not checked.
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    }
}

void closePop(Journey& journey) {
    journey.tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::CommomPop));
}

/// Buys the store's product of that name with jade, and closes the store.
void buyInStore(Journey& journey, std::string_view name) {
    journey.tap("btn_chongzhi");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::Recharge));
    journey.waitForTouches();
    Node* cell = nullptr;
    for (const Ref<Node>& child : journey.showing("Panel_scrollother").children()) {
        // The cast gives null for a child without a label of that name, and such a child is passed
        // over.
        if (const auto* label = dynamic_cast<const ui::Text*>(child->findDescendant("txt_name"));
            label && label->string() == name) {
            cell = child.get();
        }
    }
    ASSERT_NE(cell, nullptr) << name;
    journey.tap(*cell);
    journey.tap("btn_yes");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::RechargePayFinish));
    journey.waitForTouches();
    // Two taps on the same spot: the first is for the notice of the purchase, which lies on top,
    // the second for the store beneath it.
    journey.tap(Vec2{12, 12});
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::Recharge));
}

// The sum over all cards grows whichever card the copies belong to, so it can be compared without
// knowing what was drawn.
int fragments() {
    int total = 0;
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        total += card->fragments;
    }
    return total;
}

TEST_F(Journey, DrawCards) {
    enterFarm();
    const std::size_t cardsBefore = CharacterSystem::instance->getCards().size();
    // The ids are noted before the first draw; in the hub, a card that is not among them must be a
    // drawn one.
    std::vector<int> owned;
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        owned.push_back(card->id);
    }
    openDraw(*this);
    EXPECT_EQ(textOf("txt_count"), "50/50");
    tap("txt_tab1");

    draw(*this, "Image_get1", 1);
    snapshot("one");
    closePop(*this);
    draw(*this, "Image_get10", 10);
    snapshot("ten");
    closePop(*this);
    // The counter falls by one a draw, 50 - 11 = 39, and is waited for because it may follow the
    // pop-up late.
    ASSERT_TRUE(waitUntil([this] { return textOf("txt_count") == "39/50"; }));
    EXPECT_EQ(inBackpack(kSilverPaper), kNewAccountPapers - 11);
    EXPECT_GT(CharacterSystem::instance->getCards().size(), cardsBefore);
    const int gained = fragments();
    EXPECT_GT(gained, 0) << "eleven draws of a few cards bring copies";

    // Earlier toasts are dropped, as `ElementsAre` below accepts exactly one. Taking them inside
    // the loop empties the list again for the second button.
    takeToasts();
    tap("txt_tab2");
    for (const char* button : {"Image_get1", "Image_get10"}) {
        tap(button);
        EXPECT_THAT(takeToasts(), testing::ElementsAre("你的金宣纸已不足。")) << button;
    }
    snapshot("gold");

    // Back to the first pool, whose contents the lists below describe.
    tap("txt_tab1");
    tap("btn_info");
    ASSERT_TRUE(isOpen(UINAME::ExtractCardInfo));
    const auto& contents = view<ExtractCardInfoView>(UINAME::ExtractCardInfo);
    EXPECT_THAT(contents.ssrSection(), testing::ElementsAre(5));
    EXPECT_THAT(contents.srSection(), testing::ElementsAre(4));
    snapshot("contents");
    tap(Vec2{40, 40});
    ASSERT_TRUE(isOpen(UINAME::ExtractCard));
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::ExtractCard));

    // The new cards stand in the card hub with their mark.
    tap("btn_vudize");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::NewCard); }));
    waitForTouches();
    const auto& hub = view<NewCardView>(UINAME::NewCard);
    int drawn = 0;
    // `cardIds` and `avatarNode` share one index, so the id tells which avatar must carry the
    // mark.
    for (int index = 0; index < std::ssize(hub.cardIds()); ++index) {
        if (std::ranges::find(owned, hub.cardIds()[index]) == owned.end()) {
            EXPECT_TRUE(hub.avatarNode(index)->isNew && hub.avatarNode(index)->widget("new").isVisible())
                << hub.cardIds()[index];
            ++drawn;
        }
    }
    // Without this count the loop would also pass if the hub showed none of the new cards.
    EXPECT_EQ(drawn, std::ssize(CharacterSystem::instance->getCards()) - std::ssize(owned));
    snapshot("hub");
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::NewCard));
    const std::size_t cardsAfter = CharacterSystem::instance->getCards().size();

    // Cards, fragments, paper and counter must all come back as they were before the login.
    logInAgain();
    EXPECT_EQ(CharacterSystem::instance->getCards().size(), cardsAfter);
    EXPECT_EQ(fragments(), gained);
    EXPECT_EQ(inBackpack(kSilverPaper), kNewAccountPapers - 11);
    openDraw(*this);
    EXPECT_EQ(textOf("txt_count"), "39/50");

    // The second pool takes gold paper, which the store sells for jade.
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::ExtractCard));
    // Read right before the purchase, so that the difference is the price alone.
    const int jade = game().diamond;
    buyInStore(*this, "一叠金宣纸");
    EXPECT_EQ(game().diamond, jade - kGoldPapersPrice);
    EXPECT_EQ(inBackpack(kGoldPaper), kGoldPapersBought);
    openDraw(*this);
    tap("txt_tab2");
    draw(*this, "Image_get1", 1);
    snapshot("gold-draw");
    closePop(*this);
    EXPECT_EQ(inBackpack(kGoldPaper), kGoldPapersBought - 1);
}

/// The draw and the pool's contents, as the wider phones show them too.
class DrawInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(DrawInAWindow, ShowsTheDrawTheAwardsAndTheContents) {
    // Set before the farm is entered, so that the panels open at the size under test.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openDraw(*this);
    snapshot("draw");
    // No tab is tapped, so this draws from the pool that the panel opens on.
    draw(*this, "Image_get10", 10);
    snapshot("awards");
    closePop(*this);
    tap("btn_info");
    ASSERT_TRUE(isOpen(UINAME::ExtractCardInfo));
    waitForTouches();
    snapshot("contents");
}

INSTANTIATE_TEST_SUITE_P(Aspects, DrawInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // The size becomes the end of the test's name, such as "1920x1080".
                             // GoogleTest takes only letters, digits and underscores there, and
                             // needs the names to differ.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
