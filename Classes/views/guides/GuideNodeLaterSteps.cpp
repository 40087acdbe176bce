// The steps of the context guides from 15 on: missions, cards, squads, fishing, gifts, the hen house, the order board,
// traps, seeds, the card draw, the world map, the mailbox, task rewards and the beauty icon.
#include <cmath>

#include "actors/player/Player.h"
#include "core/screens/PlayerInfoView.h"
#include "systems/game/GameHooks.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagView.h"
#include "views/cards/ExtractCardView.h"
#include "views/cards/NewCardView.h"
#include "views/cards/NewHouseView.h"
#include "views/cards/SelectSquadView.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "views/townsfolk/SendNpcGiftView.h"
#include "views/trade/DispatchCenterView.h"
#include "views/worldmap/MiniMapView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using Dir = GuideNode::ArrowDir;

// Drives the context guides as small state machines: each call runs the case for `step`, which
// waits for its view, target or condition and then frames a control, speaks or moves on. Progress
// comes both from polling here and from hooks that the steps put into the HUD and other views, so
// a number missing from a switch, such as 1 in guide 17, can be a place where the guide idles
// until a hook moves it. Several waiting steps also watch for their view closing and fall back to
// a step that leads there again. Views are looked up afresh on each call; what must outlast a
// frame lives in the node's fields.
constexpr int kHomeFarmOfGuides = 5;
constexpr int kHenHouse = 20001;
constexpr int kKitchenMap = 110;
// Building positions are divided by this to get the columns and rows that `putMapGuide` takes: an
// x of 640 is column 5. The offsets added after the division are therefore in cells.
constexpr float kTileOfGuides = 128;

/// Every building of that item on the map, in the order of the map's registry.
template <class Visit>
void eachBuilding(int mapId, int itemId, Visit visit) {
    // Without the hooks' instance or the loaded map `visit` is not called at all, and the caller
    // gets no sign of it: the steps below speak and go on all the same.
    GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr;
    if (!map) {
        return;
    }
    for (Building* building : map->getBuildingList()) {
        if (building->buildingId == itemId) {
            visit(*building);
        }
    }
}

/// The hen house's first trough of either kind, in the order of the map's registry, if the map is loaded.
const Building* firstTrough() {
    const GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(kHenHouse) : nullptr;
    if (!map) {
        return nullptr;
    }
    for (const Building* building : map->getBuildingList()) {
        // Either id will do, and the registry's order decides which trough is taken when the map
        // has several.
        if (building->buildingId == 36020 || building->buildingId == 36008) {
            return building;
        }
    }
    return nullptr;
}

}  // namespace

// The guide is over whether the player picks the mission or closes the talk: the button's hook and
// the check in step 1 both lead to step 2.
void GuideNode::guideTaskSelect_15(float /*dt*/) {
    auto* talk = openView<NewTalkToNpcView>(UINAME::NewTalkToNpc);
    switch (step) {
        case 0:
            // Until the talk is open and has a mission button, the step stays at 0 and tries again
            // in the next frame.
            if (ui::Widget* mission = talk ? talk->firstMissionButton() : nullptr) {
                pointAt(mission, Dir::Below, "选中开始任务", false, 1.12f);
                talk->setGuideButtonCallBack(advance());
                goNext();
            }
            break;
        case 1:
            if (!talk) {
                goNext();
            }
            break;
        case 2: endGuide(); break;
        default: break;
    }
}

// Leads from the HUD to the card page and on to the house page. Each page that closes too early
// sends the guide back to the step that opens it: the cards to 0, the houses to 4.
void GuideNode::guideVudIzeg_17(float /*dt*/) {
    auto* cards = openView<NewCardView>(UINAME::NewCard);
    auto* houses = openView<NewHouseView>(UINAME::NewHouse);
    switch (step) {
        case 0: frameOnHud("btn_vudize", Dir::Below, "进入亲邻页面", true, &MainView::cardsHook, advanceAt(1)); break;
        case 2:
            if (cards) {
                // Both the frame and the hook depend on this cell, but the step goes on either
                // way, so they are set up once and not in every frame.
                if (Node* cell = cards->findWidget<Node>("guideBtn")) {
                    pointAt(cell, Dir::Below, "选择角色", true);
                    cards->guideCardCallback = advanceAt(3);
                }
                goNext();
            }
            break;
        case 3:
        case 5:
            // Seen only while the guide still stands at 3 or 5: once a hook has moved it on,
            // closing the cards no longer sends it back from here.
            if (!cards) {
                backtrackTo(0);
            }
            break;
        case 4:
            frameIn(cards, "houseTouch", Dir::Above, "安排入住", true, &NewCardView::guideHouseCallback, advanceAt(5));
            break;
        case 6:
            if (houses) {
                pointAt(houses->findWidget<Node>("Panel_guide1"), Dir::Right, "选择空房间", true);
                houses->setGuideButtonCallBack(advanceAt(7));
                goNext();
            }
            break;
        case 7:
            // Step 4 frames the control on the card page again, so the player need not start over
            // from the HUD.
            if (!houses) {
                backtrackTo(4);
            }
            break;
        case 8: sayAndGoOn("亲邻入住了宅院，才能在编队里使用"); break;
        case 9: endWhenQuiet(); break;
        default: break;
    }
}

// Some steps here have no hook and are left by polling: after the press on `fastBtn` in step 4,
// step 5 simply waits for the card selection to open.
void GuideNode::guideTeam_18(float /*dt*/) {
    MainView* main = hud();
    auto* town = openView<PlayerInfoView>(UINAME::PlayerInfo);
    const bool squadsOpen = isOpen(UINAME::NewSquad);
    auto* squadCards = openView<SelectSquadView>(UINAME::SelectSquad);
    switch (step) {
        case 0:
            if (main) {
                pointAt(main->findWidget<Node>("townBtn"), Dir::Right, "点击这里查看图鉴、成就和编组", false);
                // The HUD keeps a list of callbacks for this button, so the guide adds its own
                // beside the others where it would replace the single hook of other buttons.
                main->townCallbacks.emplace_back(advanceAt(1));
                goNext();
            }
            break;
        case 2:
            frameIn(town, "Image_duiwu", Dir::Above, "编队", false, &PlayerInfoView::squadGuideCallBack, advanceAt(3),
                    1.2f);
            break;
        case 3:
            if (!town) {
                backtrackTo(0);
            }
            break;
        case 4:
            if (auto* squads = openView<BaseView>(UINAME::NewSquad)) {
                pointAt(squads->findWidget<Node>("fastBtn"), Dir::Above, "进行编队", true, 1.1f, {0.48f, 0.455f});
                goNext();
            }
            break;
        case 5:
            // The squad page is tested first because the selection is reached through it: with the
            // page gone the guide must start at the HUD, while a page without the selection only
            // means waiting.
            if (!squadsOpen) {
                backtrackTo(0);
            } else if (squadCards) {
                // The frame from step 4 lies on the squad page's button and has to go before the
                // selection gets its own.
                dropFrames();
                if (Node* card = squadCards->getScrollViewCard_2()) {
                    pointAt(card, Dir::Right, "选择卡牌", true);
                    squadCards->cardTapCallback = advance();
                    goNext();
                } else {
                    // With no card to point at, the guide skips the wait for a tap in step 6 and
                    // goes from 5 to 7, where the confirm button is framed.
                    goTo(step + 2);
                }
            }
            break;
        case 6:
            if (!squadCards) {
                backtrackTo(4);
            }
            break;
        case 7:
            if (Node* sure = squadCards ? squadCards->findWidget<Node>("sure") : nullptr) {
                pointAt(sure, Dir::Above, "进行编队", true);
                squadCards->sureCallback = advance();
                goNext();
            }
            break;
        case 8:
            // How far back depends on what is still open: without the squad page to the HUD at 0,
            // with only the selection closed to `fastBtn` at 4.
            if (!squadsOpen) {
                backtrackTo(0);
            } else if (!squadCards) {
                backtrackTo(4);
            }
            break;
        case 9: endWhenQuiet(); break;
        default: break;
    }
}

// Sorts the picks in the open bag for guide 20. Does nothing when the bag is closed; step 6 calls
// it with the bag open, then moves to 7, the step at which the hook accepts the bait.
void GuideNode::installBagItemHook20() {
    constexpr int kBait = 46002;
    if (auto* bag = openView<BagView>(UINAME::Bag)) {
        bag->itemGuideCallBack = hook([](GuideNode& guide, int itemId) {
            // Bait counts only at step 7, giving 8. Picked at any other step it matches none of
            // the three branches, so a repeated pick cannot push the guide further.
            if (itemId == kBait && guide.step == 7) {
                guide.dropFrames();
                guide.goNext();
            } else if (itemId == 0) {
                // An id of 0 goes back to 4, where the HUD's bag button is framed; another item
                // goes back to 6, which frames the bait again in the bag.
                guide.backtrackTo(4);
            } else if (itemId != kBait) {
                guide.backtrackTo(6);
            }
        });
    }
}

// Walks to the water, opens the bag, picks the bait and works through the item's pop-up. The
// explanation in step 2 is given once, since the fall-backs here go no further back than step 4.
void GuideNode::guideStartFish_20(float dt) {
    constexpr int kBait = 46002;
    auto* bait = openView<BagItemPop>(UINAME::BagItemPop);
    switch (step) {
        case 0: pointAtDestination(4); break;
        // Two ways lead past this step: the arrival hook set in step 0, or the avatar facing the
        // water, for which the cell two ahead is tested.
        case 1: goOnWhen(facesWater(4)); break;
        case 2: sayAndGoOn("钓鱼/抓蟹都要先将饵料装上"); break;
        case 3: pause(dt, 1); break;
        case 4: frameOnHud("btn_beibao", Dir::Above, "打开背包", true, &MainView::bagHook, advanceAt(5), 1.2f); break;
        case 6:
            if (auto* bag = openView<BagView>(UINAME::Bag)) {
                pointAt(bag->jumpItemById(kBait), Dir::Above, "点击该物品使用", true);
                installBagItemHook20();
                goNext();
            }
            break;
        case 8:
            frameIn(bait, "Image_use", Dir::Above, "点击使用", true, &BagItemPop::useGuideCallBack, onlyAt(9));
            break;
        case 9:
        case 11:
            // Closing the pop-up before its hook has fired returns to the bag, where the bait must
            // be picked again; step 8 then waits for a new pop-up.
            if (!bait) {
                backtrackTo(6);
            }
            break;
        case 10:
            frameIn(bait, "Image_pop", Dir::Right, "选择使用的鱼竿", false, &BagItemPop::attachGuideCallBack,
                    onlyAt(11));
            break;
        case 12: endWhenQuiet(); break;
        default: break;
    }
}

// A wrong pick or tool sends the guide to 0, so the text and the one-second pause come again
// before the rod is framed.
void GuideNode::guideFishing_21(float dt) {
    switch (step) {
        case 0: sayAndGoOn("稀有的鱼蟹和卡牌的生产数值有关"); break;
        case 1: pause(dt, 1); break;
        case 2: pickItem("工具", 5001, "鱼竿", 3, 0); break;
        case 4: useTool("点击可把甩杆钓鱼", false, 5, 0); break;
        case 6: endGuide(); break;
        default: break;
    }
}

void GuideNode::guideGiftNpc_29(float /*dt*/) {
    MainView* main = hud();
    switch (step) {
        case 0:
            // The panel may exist while hidden, so it must also be visible; otherwise the frame
            // would lie on something the player cannot see.
            if (Node* take = main ? main->findWidget<Node>("Panel_zhuaqu") : nullptr; take && take->isVisible()) {
                pointAt(take, Dir::Above, "查看可以送出去的礼物", true, 1.2f);
                main->takeHook = advance();
                goNext();
            }
            break;
        case 2:
            frameIn(openView<SendNpcGiftView>(UINAME::SendNpcGift), "btn", Dir::Below, "选中来就可送出", true,
                    &SendNpcGiftView::giftHook, advance(), 1.1f, {0.48f, 0.452f});
            break;
        case 3:
            // Sending the gift and closing the page both lead to step 4, so this guide has no way
            // back.
            if (!UIViewMgr::getInstance()->isViewShow(UINAME::SendNpcGift)) {
                goNext();
            }
            break;
        case 4: endGuide(); break;
        default: break;
    }
}

// Needs the avatar inside the hen house. Leaving at step 3 returns to 0, which waits for the next
// visit and speaks again; leaving at 4 or 5 returns to 2 to pick the hay anew.
void GuideNode::guideFeedChicken_31(float dt) {
    const bool inHenHouse = currentMapId() == kHenHouse;
    switch (step) {
        case 0:
            if (inHenHouse) {
                say("定时给动物投喂食物才会有产出");
                goNext();
                if (const Building* trough = firstTrough()) {
                    const Vec2 at = trough->getPos();
                    putMapGuide(kHenHouse, at.x / kTileOfGuides - 0.5f, at.y / kTileOfGuides + 0.7f, 512, 192, false);
                    // A second advance: with a trough marked the guide goes from 0 to 2 and passes
                    // over the half-second pause; without one it stops at 1 and pauses.
                    goNext();
                }
            }
            break;
        case 1: pause(dt, 0.5f); break;
        case 2: pickItem("产物", 12010, "干草可以投放到干草槽里", 3, 0); break;
        case 3:
            if (!inHenHouse) {
                backtrackTo(0);
            }
            break;
        case 4:
            if (!inHenHouse) {
                backtrackTo(2);
            } else {
                useTool("点击投放干草", false, 5, 2);
            }
            break;
        case 5:
            if (!inHenHouse) {
                backtrackTo(2);
            }
            break;
        case 6:
            if (textGone()) {
                // The mark is removed by the hen house's id, not the current map's, so it goes
                // even if the player has left by now.
                removeMapGuide(kHenHouse);
                endGuide();
            }
            break;
        default: break;
    }
}

void GuideNode::guideHuoZhan_33(float dt) {
    constexpr int kOrderBoard = 22060;
    auto* board = openView<DispatchCenterView>(UINAME::DispatchCenter);
    switch (step) {
        case 0:
            // Kept because the player may stand on another map by step 8, where the mark must be
            // removed from the map it was put on.
            rememberedMapId = currentMapId();
            say("和货栈交互，查看可以递交的货栈任务");
            eachBuilding(rememberedMapId, kOrderBoard, [this](const Building& found) {
                const Vec2 at = found.getPos();
                // The cell is cut toward zero: a board in the top rows puts its arrow on row -1, not -2.
                putMapGuide(rememberedMapId, std::trunc(at.x / kTileOfGuides + 3), std::trunc(at.y / kTileOfGuides - 4),
                            128, 128, true);
            });
            goNext();
            break;
        case 1: pause(dt, 1); break;
        case 2:
            if (textGone()) {
                say("和货栈交互打开页面");
                // Nothing is done at 3, so the guide jumps straight to 4. A board closed at step 5
                // or 7 also comes back through here and hears this prompt again.
                goTo(4);
            }
            break;
        case 4:
            if (Node* order = board ? board->scrolltoQuickDispathCenter() : nullptr) {
                pointAt(order, Dir::Right, "选择一个货栈任务", false);
                board->setGuideButtonCallBack(advance());
                goNext();
            }
            break;
        case 5:
        case 7:
            if (!board) {
                backtrackTo(2);
            }
            break;
        case 6:
            frameIn(board, "finish", Dir::Above, "提交货栈任务", true, &DispatchCenterView::submitGuideCallBack,
                    advance(), 1.3f);
            break;
        case 8:
            removeMapGuide(rememberedMapId);
            sayAndGoOn("货栈每天都会刷出新的“居民委托”");
            break;
        case 9: endWhenQuiet(); break;
        default: break;
    }
}

// The weather hint belongs to step 0, and a wrong pick or tool returns there, so it is repeated
// with its pause.
void GuideNode::guideXianJin_38(float dt) {
    switch (step) {
        case 0: sayAndGoOn("只有晴天的城外才能抓到野生动物"); break;
        case 1: pause(dt, 1); break;
        case 2: pickItem("道具", 65001, "选择陷阱", 3, 0); break;
        case 4: useTool("点击把陷阱放到地上", false, 5, 0); break;
        case 6: endGuide(); break;
        default: break;
    }
}

void GuideNode::guideTaskFind_47(float /*dt*/) {
    auto* journal = openView<BaseView>(UINAME::Task);
    if (step == 0 && journal) {
        // A journal without one of the two widgets goes without that frame; the guide still ends as it closes.
        pointAt(journal->findWidget<Node>("guideTarget"), Dir::Above, "所需物品", true);
        // Only `generateGuideNode` states that it makes nothing without a target, so the second
        // frame is asked for only when its widget exists.
        if (Node* name = journal->findWidget<Node>("guideName")) {
            generateGuideNode2(name, Dir::Above, "前往任务目标", true);
        }
        goTo(2);
    } else if (step == 2 && !journal) {
        endGuide();
    }
}

// Has no opening text: step 0 is already the pick, so a wrong item or tool brings the player
// straight back to the framed seed.
void GuideNode::guideXiaoMai_50(float /*dt*/) {
    switch (step) {
        case 0: pickItem("道具", 8001, "选择小麦种子", 1, 0); break;
        case 2: useTool("点击可在耕地种下种子", true, 3, 0); break;
        case 4: endGuide(); break;
        default: break;
    }
}

void GuideNode::guideTuZaoLu_52(float /*dt*/) {
    constexpr int kStove = 36002;
    switch (step) {
        case 0:
            say("用室内的土陶炉可以烹饪食物");
            eachBuilding(kKitchenMap, kStove, [](const Building& found) {
                const Vec2 at = found.getPos();
                // A stove at x 1280, y 640 lies at column 10, row 5, and its mark goes to 10.1 and
                // 3.5, a cell and a half toward the lower rows.
                putMapGuide(kKitchenMap, at.x / kTileOfGuides + 0.1f, at.y / kTileOfGuides - 1.5f, 128, 128, true);
            });
            goNext();
            break;
        case 1:
            // Opening the cooking page at any stove satisfies the guide; it does not ask which
            // building was used.
            if (isOpen(UINAME::BuildingFood)) {
                goNext();
            }
            break;
        case 2:
            removeMapGuide(kKitchenMap);
            endGuide();
            break;
        default: break;
    }
}

void GuideNode::guideChouKa_53(float /*dt*/) {
    auto* draw = openView<ExtractCardView>(UINAME::ExtractCard);
    switch (step) {
        case 0: frameOnHud("btn_kachi", Dir::Below, "抽卡界面", true, &MainView::cardPoolHook, advance()); break;
        case 2:
            if (Node* once = draw ? draw->findWidget<Node>("Image_get1") : nullptr) {
                pointAt(once, Dir::Above, "抽一次亲邻", true);
                draw->setGuideButtonCallBack(advance());
                goNext();
            }
            break;
        case 3:
            // The page closed before the draw's hook fired, so the guide starts over at the HUD
            // button.
            if (!draw) {
                backtrackTo(0);
            }
            break;
        case 4: endWhenQuiet(); break;
        default: break;
    }
}

void GuideNode::guideMiniMapGuide_61(float /*dt*/) {
    auto* worldMap = openView<MiniMapView>(UINAME::MiniMap);
    switch (step) {
        case 0:
            frameOnHud("minimap", Dir::Right, "点击打开小地图", false, &MainView::miniMapHook, advance(), 1.2f);
            break;
        case 2:
            if (Node* sign = worldMap ? worldMap->tpGuideIcon.get() : nullptr) {
                // Scrolled before the frame is made, so that the sign is brought into view by the
                // time it is pointed at.
                worldMap->scrollToTpGuidePos();
                pointAt(sign, Dir::Above, "点击可查看传送阵", true, 1.2f);
                worldMap->tpGuideCallback = advance();
                goNext();
            }
            break;
        case 3:
            // Closing the map counts as done here, just as pressing the sign does; the guide does
            // not insist on the press.
            if (!worldMap) {
                goNext();
            }
            break;
        case 4: endWhenQuiet(); break;
        default: break;
    }
}

void GuideNode::guideXinXiangArrow_63(float /*dt*/) {
    constexpr int kMailbox = 22079;
    if (step == 0) {
        eachBuilding(kHomeFarmOfGuides, kMailbox, [this](Building& found) {
            // Each visit overwrites the last, so with several mailboxes all get a mark but only
            // the last in the registry is watched in step 1.
            trackedBuilding = &found;
            const Vec2 at = found.getPos();
            putMapGuide(kHomeFarmOfGuides, at.x / kTileOfGuides + 1.5f, at.y / kTileOfGuides - 3.5f, 128, 128, true);
        });
        goNext();
    } else if (step == 1) {
        const MapObject* mailbox = trackedBuilding.get();
        const GameMap* farm = GameHooks::instance ? GameHooks::instance->getMapById(kHomeFarmOfGuides) : nullptr;
        if (mailbox && farm) {
            const auto usable = farm->unlockedMailboxes.find(mailbox->getId());
            // An id absent from the table counts as locked, like one whose flag is false; the
            // guide keeps its mark and looks again in the next frame.
            if (usable != farm->unlockedMailboxes.end() && usable->second) {
                removeMapGuide(kHomeFarmOfGuides);
                endGuide();
            }
        }
    }
}

void GuideNode::guideTaskGetReward_64(float /*dt*/) {
    switch (step) {
        case 0:
            // While the build page is open the guide holds back and frames nothing; it asks again
            // in each frame.
            if (!isOpen(UINAME::Build)) {
                frameOnHud("taskIcon", Dir::Right, "建造类任务需领取奖励", true, &MainView::taskButtonHook,
                           advanceAt(1), 1.2f);
            }
            break;
        case 2:
            if (auto* tasks = openView<BaseView>(UINAME::NewTask)) {
                pointAt(tasks->findWidget<Node>("getReward"), Dir::Above, "点击领取奖励", true, 1.1f, {0.48f, 0.455f});
                goNext();
            }
            break;
        case 3:
            // No hook reports the claim, so the closing of the task page ends the guide, whether
            // or not the reward was taken.
            if (!isOpen(UINAME::NewTask)) {
                endGuide();
            }
            break;
        default: break;
    }
}

void GuideNode::guideBeautyIcon_80(float dt) {
    constexpr float kShownSeconds = 30;
    MainView* main = hud();
    switch (step) {
        case 0:
            if (Node* icon = main ? main->findWidget<Node>("beauty_guide") : nullptr) {
                // Shown before it is framed, since the widget may be hidden until then.
                icon->setVisible(true);
                pointAt(icon, Dir::Right, "美观度可以增加派遣机关人的数量、解锁新的地域等。", true, 1.0f);
                goNext();
            }
            break;
        case 1:
            // Adds up frame times, so the wait is in seconds whatever the frame rate: at 60 frames
            // a second about 1800 calls pass before the frame is taken away.
            stepTimer += dt;
            goOnWhen(stepTimer > kShownSeconds);
            break;
        case 2: endGuide(); break;
        default: break;
    }
}

}  // namespace kyv
