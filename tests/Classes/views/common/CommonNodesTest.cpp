/*
 * Checks small parts that several views share: pictures inside rich text, the strip of townsfolk
 * on the minimap and the item tooltips. Each is built directly from the sample data and put into
 * the scene only where a tap or a snapshot needs it.
 */
#include "actors/npc/Npc.h"
#include "engine/ui/Image.h"
#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "foundation/labels/RichLabel.h"
#include "tests/support/game/ModelTest.h"
#include "views/common/ComponentMgr.h"
#include "views/common/MiniMapNpcSView.h"

namespace kyv {
namespace {

class CommonNodes : public test::ModelTest {
protected:
    CommonNodes() { loadSampleData(); }
};

TEST_F(CommonNodes, OnlyThePictureOfACollectedItemOpensItsAlbumCard) {
    ASSERT_FALSE(collectionTagItemList.empty());
    const int collected = collectionTagItemList.front();
    // The doubled braces are fmt's escape: item 5 gives 看#这@[{"index":1,"image":5}]. The picture
    // replaces the "#", which makes it the second child, after the text 看. The scene keeps the
    // label alive once this function returns, so the reference stays valid.
    const auto pictureOf = [&](int item) -> ui::Image& {
        const Ref<RichLabel> label = RichLabel::create(fmt::format(R"(看#这@[{{"index":1,"image":{}}}])", item));
        label->setPosition({400, 500});
        scene().addChild(label);
        return dynamic_cast<ui::Image&>(*label->children()[1]);
    };
    const int uncollected = 999'999;
    ASSERT_FALSE(contains(collectionTagItemList, uncollected));

    // Gives the unknown item a picture, so that there is something to tap and the missing card is
    // due to the item alone.
    frames::add("item_999999", frames::get("mainUI/selectFrame.png"));
    tap(pictureOf(uncollected));
    EXPECT_FALSE(isOpen(UINAME::ItemIntroduce));
    tap(pictureOf(collected));
    EXPECT_TRUE(isOpen(UINAME::ItemIntroduce));
}

TEST_F(CommonNodes, EveryRowOfTheTownsfolkNamesItsOwnNpc) {
    Texts expected;
    for (int id = 1; id <= 20; ++id) {
        const Ref<Npc> npc = make<Npc>();
        npc->setId(npc->npcId = id);
        game().npcTable[id] = npc;
        // emplace_back returns the new element, so the expected list and the template get the same
        // text.
        Npc::npcTemplateMap[id].name = expected.emplace_back(fmt::format("居民{}", id));
        frames::add(fmt::format("npc_avatar_{}", id), frames::get("mainUI/selectFrame.png"));
    }
    const Ref<MiniMapNpcSView> strip = MiniMapNpcSView::create();
    strip->setData(1, 100, {300, 400}, 20, 21);

    Texts names;
    // The strip's last child holds the name plates in row order. The cast to a reference throws if
    // anything else is among them.
    for (Node* plate : strip->children().back()->children()) {
        names.push_back(dynamic_cast<PLabel&>(*plate).getString());
    }
    EXPECT_EQ(names, expected);
}

TEST_F(CommonNodes, TooltipsNeedAKnownItem) {
    ComponentMgr& tooltips = *ComponentMgr::getInstance();
    // An unknown id gives null and not an empty tooltip, so callers have to check the result.
    EXPECT_FALSE(tooltips.createItemSourceNode(999'999));
    EXPECT_FALSE(tooltips.createPeiFangDesNode(999'999));

    // A negative id can be a known one: -2 gives a tooltip, with its child tagged 2 hidden.
    const Ref<Node> jade = tooltips.createItemSourceNode(-2);
    ASSERT_TRUE(jade);
    EXPECT_FALSE(jade->childByTag(2)->isVisible());
    const Ref<Node> recipe = tooltips.createPeiFangDesNode(0);
    ASSERT_TRUE(recipe);
    jade->setPosition({400, 500});
    recipe->setPosition({1100, 560});
    scene().addChild(jade);
    scene().addChild(recipe);
    snapshot("tooltips");
}

}  // namespace
}  // namespace kyv
