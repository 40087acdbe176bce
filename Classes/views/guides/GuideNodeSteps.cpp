// The steps of the first context guides, 1 to 13, and of the guides that only say something.
#include <string_view>

#include "actors/player/Player.h"
#include "core/screens/PlayerInfoView.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/Backpack.h"
#include "views/bag/BagView.h"
#include "views/crafting/BuildView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/crafting/WorkingTableView.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"
#include "world/objects/MapObject.h"

namespace kyv {
namespace {

using Dir = GuideNode::ArrowDir;

// The id of the map that the field markers are put on. useChuTou_2 puts its marker on this map and
// must name the same id to take it off; useXianQi_4 clears the same map at its start and at its
// end.
constexpr int kHomeFarm = 5;
// Also a map id: guides 9 and 10 compare it with currentMapId and do their bench steps only while
// the player is on that map.
constexpr int kBenchMap = 101;
constexpr int kBasin = 4001;
constexpr int kBench = 36202;
// The size of one map tile in position units. Dividing a position by it and rounding down gives
// the tile, so 1300 lies in tile 10 (1300 / 128 = 10.16).
constexpr float kGuideTile = 128;

// One row of the tip table. The text is a view of a string literal, which lives as long as the
// program, so tipText can return it without a copy.
struct TipText {
    int guideId;
    std::string_view text;
};

// The rows are searched from the top, so if an id stood here twice the first row would win. Ids
// 24, 25, 32 and 45 have no row because methods of their own handle them; 46 has one because
// guideCloseMaoDag_46 hands over to tipGuide.
constexpr TipText kTips[] = {
    {14, "用杏花楼厨房的土陶炉可以烹饪食物"},
    {16, "和建筑交互，可以打开修复或建造的界面"},
    {22, "装上饵料后把蟹笼丢到水里"},
    {23, "和公告栏的左侧交互举办宴会、右侧兑换资源"},
    {26, "要多敲掉一些石头，你才能找到下一层的入口"},
    {27, "尽快到达第6层，否则第二天进度会还原"},
    {28, "龙鳞石可在单宝这里兑换成矿洞券"},
    {30, "高级的禽舍可以养不同动物"},
    {34, "水车放在河水的旁边，才能自动灌溉"},
    {35, "衣服可以挂在衣架上增加美观度"},
    {36, "夜市可以更便宜的买到东西/你也可以去别人的夜市和互市看一看"},
    {37, "将饵料装上陷阱才能捕猎动物"},
    {39, "使用码头可以去其他好友家中"},
    {40, "时间越快说明好友离你越近，升级码头就可以有更多船只和承载了"},
    {41, "你也可以去其它玩家的互市购买商品"},
    {42, "去互市看看有没有你想要的商品吧"},
    {43, "升级自宅可以有更大的房屋空间"},
    {44, "升级自宅可以有更大的房屋空间"},
    {46, "亲密度高的小动物会送来回礼"},
    {48, "到床上休息比下线可以恢复更多体力"},
    {49, "箱子可拿来储存东西"},
    {51, "放置建筑摆件可增加‘美观度’"},
    {60, "多携带食物下矿洞更好"},
    {62, "请使用包袱里的“玫瑰花坛图纸”"},
};

// An id without a row gives an empty view, not an error, so a guide that is to run through
// tipGuide needs a row in kTips to have anything to say.
std::string_view tipText(int guideId) {
    for (const TipText& tip : kTips) {
        if (tip.guideId == guideId) {
            return tip.text;
        }
    }
    return {};
}

}  // namespace

// The tips: a text, a pause, and the end once the text has gone.
void GuideNode::tipGuide(float dt) {
    // The guides below share this pattern: step is kept in the node, a call runs only the case of
    // the current step, and a step without a case does nothing until a hook or a condition moves
    // the guide on. A new step therefore needs both its case and something that leads to it.
    switch (step) {
        case 0:
            say(std::string(tipText(guideId)));
            // Leaving step 0 in the same call keeps the text from being said again on the next
            // one.
            goTo(1);
            break;
        case 1: pause(dt, 1); break;
        case 2: endWhenQuiet(); break;
        default: break;
    }
}

// Waits at step 0 for as long as the animal house view is open, then runs as an ordinary tip. The
// view is looked at only at step 0, so opening it again later does not hold up a tip that has
// already been said.
void GuideNode::guideCloseMaoDag_46(float dt) {
    if (step == 0 && isOpen(UINAME::AnimalHouse)) {
        return;
    }
    tipGuide(dt);
}

void GuideNode::guideMaoDog_45(float /*dt*/) {}

// Like tipGuide but without the pause, which is why dt is not used: step 1 already waits for the
// end.
void GuideNode::guideUnLockSpace_24(float /*dt*/) {
    if (step == 0) {
        say("解锁废墟可以有更多可摆放的空间");
        goTo(1);
    } else if (step == 1) {
        endWhenQuiet();
    }
}

// Says three texts in a row. The step doubles as the index of the next text: step 0 says text 0,
// step 1 waits for it to go and says text 1, step 2 does the same for text 2, and step 3 ends the
// guide. Another text would need the middle condition and the final step raised along with the
// array.
void GuideNode::guideEnterMineTips_25(float /*dt*/) {
    static constexpr std::string_view kTexts[] = {"多携带食物下矿洞更好", "火折子会照亮矿洞",
                                                  "尽快解锁第6层，否则第二天进度会还原"};
    if (step == 0) {
        say(std::string(kTexts[0]));
        goTo(1);
    } else if ((step == 1 || step == 2) && textGone()) {
        say(std::string(kTexts[step]));
        goTo(step + 1);
    } else if (step == 3) {
        endWhenQuiet();
    }
}

// Two texts with one pause after the first. The second is said only once the first has left the
// screen, so that it does not replace a text still being read.
void GuideNode::guideSiLiaoCangTips_32(float dt) {
    switch (step) {
        case 0:
            say("对着饲料仓可以投放饲料");
            goTo(1);
            break;
        case 1: pause(dt, 1); break;
        case 2:
            if (textGone()) {
                say("饲料仓可查看当前的储存的饲料量");
                goTo(3);
            }
            break;
        case 3: endWhenQuiet(); break;
        default: break;
    }
}

// The interactive guides

void GuideNode::useJoystick_1(float dt) {
    // Step 3 has no case: once the stick is framed, the guide rests there until the joystick hook,
    // built with advanceAt(3), takes it on to step 4.
    switch (step) {
        case 0: sayAndGoOn("使用左下角遥感操作角色"); break;
        case 1: pause(dt, 1); break;
        case 2:
            frameOnHud("Image_yaogan", Dir::Above, "拖动摇杆移动", false, &MainView::joystickHook, advanceAt(3));
            break;
        case 4: endGuide(); break;
        default: break;
    }
}

// Leads from choosing the hoe to tilling a field. The map marker put down at step 4 has to outlive
// the tool steps 6 and 7, so it is removed only at step 8, just before the end.
void GuideNode::useChuTou_2(float dt) {
    switch (step) {
        case 0: sayAndGoOn("包袱里的工具有各种各样的效果"); break;
        case 1: pause(dt, 1); break;
        case 2: pickItem("工具", 2001, "选择工具石锄头", 3, 2); break;
        case 4:
            say("在地上耕一块农田");
            putMapGuide(kHomeFarm, 57, 17, 384, 384, false);
            // Goes straight to 6; step 5 is not used by this guide.
            goTo(6);
            break;
        case 6: useTool("长按可更多块地", false, 7, 0); break;
        case 8:
            removeMapGuide(kHomeFarm);
            endGuide();
            break;
        default: break;
    }
}

// Leads the player to water, has the basin picked and filled, and sends the player back to the
// field. The steps up to 7 are about getting a full basin, so they can all be left at once when
// the player already has one.
void GuideNode::useWater_3(float dt) {
    // A full basin, at any step before the guide asks for one, skips to the way back to the field. The first basin
    // is read in place: a waiting step builds no list.
    if (step <= 7 && Backpack::instance) {
        for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
            // Empty slots give null and are passed over. The search stops at the first basin, full
            // or not, so a full one in a later slot is not noticed.
            if (const Item* basin = Backpack::instance->at(slot); basin && basin->itemId == kBasin) {
                // A basin is full when its remaining uses have reached its first value: with a
                // value of 10, 10 uses left skip ahead and 9 do not.
                if (basin->useLeft >= basin->value(0)) {
                    // The jump can come from any step up to 7, so whatever frame or bubble that
                    // step had put up must go before step 8 speaks.
                    dropFrames();
                    removeBubble();
                    step = 8;
                    backtracked = true;
                }
                break;
            }
        }
    }
    switch (step) {
        case 0: sayAndGoOn("水盆需盛河水才能浇水"); break;
        case 1: pause(dt, 1); break;
        case 2: pointAtDestination(4); break;
        case 3: goOnWhen(facesWater(3)); break;
        case 4: pickItem("工具", kBasin, "选择水盆", 5, 4); break;
        case 6: useTool("点击把水盆装满", false, 7, 4); break;
        case 8:
            say("回到农田给种子浇水");
            goTo(10);
            break;
        case 10:
            // Without a HUD the step stays at 10 and is tried again on the next call.
            if (MainView* main = hud()) {
                pointAt(main->findWidget<Node>("Image_gongjubg"), Dir::Above, "长按可浇多块水", false);
                // The flag passed to the hook is ignored: any call takes down the frames and moves
                // the guide from its waiting step 11 to 12.
                main->selectFlagHook = hook([](GuideNode& guide, bool) {
                    guide.dropFrames();
                    guide.goNext();
                });
                goNext();
            }
            break;
        case 12: endWhenQuiet(); break;
        default: break;
    }
}

// Clears the field marker before saying anything, so that none from before stays on the map, and
// has the HUD put away the held item so that the player starts the choice at step 2 with nothing
// equipped.
void GuideNode::useXianQi_4(float /*dt*/) {
    switch (step) {
        case 0:
            removeMapGuide(kHomeFarm);
            sayAndGoOn("珍贵的仙气可瞬间成熟种子");
            if (MainView* main = hud()) {
                main->guideUnequipItem();
            }
            break;
        case 1: goTo(2); break;
        case 2: pickItem("道具", 47001, "选择仙气", 3, 2); break;
        case 4: useTool("点击可使用仙气", true, 5, 2); break;
        case 6:
            removeMapGuide(kHomeFarm);
            endGuide();
            break;
        default: break;
    }
}

// Step 1 is the wait: the gather hook leads on to step 2, which ends the guide.
void GuideNode::useHarvest_5(float /*dt*/) {
    if (step == 0) {
        frameOnHud("btn_caiji", Dir::Above, "点击可收获", false, &MainView::gatherHook, advance());
    } else if (step == 2) {
        endGuide();
    }
}

// Goes through two frames, first the town button and then the collection button on the page that
// it opens. Both views are looked up on each call because the player can close them between calls.
void GuideNode::useTuCe_6(float /*dt*/) {
    MainView* main = hud();
    auto* town = openView<PlayerInfoView>(UINAME::PlayerInfo);
    // The town menu's hooks take the frame off its target and leave the guide holding it until the next frame.
    const auto takeFrameOff = [](GuideNode& guide, int at) {
        if (guide.guideFrame) {
            guide.guideFrame->removeFromParent();
        }
        // The step moves on only from the one the hook was meant for, so a late or repeated call
        // still takes the frame away but cannot push the guide past a later step.
        if (guide.step == at) {
            guide.goTo(at + 1);
        }
    };
    switch (step) {
        case 0:
            if (main) {
                pointAt(main->findWidget<Node>("townBtn"), Dir::Right, "点击这里查看图鉴、成就和编组", false);
                // Added to a list, so callbacks that are already there stay in place.
                main->townCallbacks.emplace_back(hook([takeFrameOff](GuideNode& guide) { takeFrameOff(guide, 1); }));
                goNext();
            }
            break;
        case 2:
            frameIn(town, "collection", Dir::Above, "图册可查看物品的信息和配方。", true,
                    &PlayerInfoView::collectionGuideCallBack,
                    hook([takeFrameOff](GuideNode& guide) { takeFrameOff(guide, 3); }));
            break;
        case 3:
            // With the page closed there is no collection button left to press, so the guide
            // starts again at the town button.
            if (!town) {
                backtrackTo(0);
            }
            break;
        case 4: endGuide(); break;
        default: break;
    }
}

// Step 1 looks on each call whether the player faces the teleport circle and explains it only
// then; the text is said once, at step 2, and step 4 waits for it to go.
void GuideNode::unLockTp_7(float /*dt*/) {
    constexpr int kTeleportCircle = 26388;
    switch (step) {
        case 0: pointAtDestination(2); break;
        case 1: goOnWhen(facesBuilding(kTeleportCircle)); break;
        case 2:
            say("交互可解锁传送阵，解锁成功后才可以使用");
            goTo(4);
            break;
        case 4: endWhenQuiet(); break;
        default: break;
    }
}

// Any tap on another item gives the hook back to the backpack, so that the soup or closing the backpack still ends
// the guide.
void GuideNode::installBagItemHook8() {
    constexpr int kSoup = 14001;
    auto* bag = openView<BagView>(UINAME::Bag);
    if (!bag) {
        return;
    }
    bag->itemGuideCallBack = hook([](GuideNode& guide, int itemId) {
        // The soup counts only at step 5, when its frame is up, while an item id of 0 ends the
        // wait at any step.
        if ((itemId == kSoup && guide.step == 5) || itemId == 0) {
            guide.dropFrames();
            guide.goNext();
        } else {
            guide.installBagItemHook8();
        }
    });
}

// Has the player open the backpack and eat the soup. Step 3 waits for the backpack hook and step 5
// for the item hook of installBagItemHook8.
void GuideNode::eatFood_8(float dt) {
    constexpr int kSoup = 14001;
    switch (step) {
        case 0: sayAndGoOn("daz：包袱里有一些汤饼，缺乏体力的时候可以吃"); break;
        case 1: pause(dt, 0.5f); break;
        case 2:
            frameOnHud("btn_beibao", Dir::Above, "打开背包查看获得的物品", true, &MainView::bagHook, advanceAt(3));
            break;
        case 4:
            // The backpack may not be open yet when step 4 comes round; the step then repeats
            // until it is. The hook is in place before goNext enters step 5, the step at which it
            // accepts the soup.
            if (auto* bag = openView<BagView>(UINAME::Bag)) {
                pointAt(bag->jumpItemById(kSoup), Dir::Right, "点击该物品使用", true);
                installBagItemHook8();
                goNext();
            }
            break;
        case 6: endGuide(); break;
        default: break;
    }
}

// Has the player set down the workbench, which works only on the bench map. The map is checked on
// each call, so leaving it takes the guide back from step 3 to 1 and from step 5 to 2.
void GuideNode::useWorkBuild_9(float dt) {
    const bool onBenchMap = currentMapId() == kBenchMap;
    switch (step) {
        case 0:
            if (onBenchMap) {
                sayAndGoOn("把工作台放到空地上");
            }
            break;
        case 1: pause(dt, 0.5f); break;
        case 2: pickItem("建筑", kBench, "选中包袱里的工作台", 3, 1); break;
        case 3:
            if (!onBenchMap) {
                backtrackTo(1);
            }
            break;
        case 4:
            if (!onBenchMap) {
                // Away from the bench map the frame and bubble are taken down but the step stays
                // at 4, so useTool shows them again once the player is back.
                dropFrames();
                removeBubble();
                backtracked = true;
            } else {
                useTool("点击可放下来", false, 5, 2);
            }
            break;
        case 5:
            if (!onBenchMap) {
                backtrackTo(2);
            }
            break;
        case 6:
            // Waits until the bench is on the map, then marks it. A bench at (1300, 650) is in
            // column 10 and row 5 (650 / 128 = 5.08), and the added 1 puts the marker at tile (10,
            // 6).
            if (const MapObject* bench = firstBuilding(kBenchMap, kBench)) {
                const Vec2 at = bench->getPos();
                putMapGuide(kBenchMap, std::floor(at.x / kGuideTile), std::floor(at.y / kGuideTile) + 1, 256, 256,
                            false);
                goNext();
            }
            break;
        case 7:
            // The frame on the bench stays: the next guide takes it away.
            endWhenQuiet();
            break;
        default: break;
    }
}

// Leads through two views, the workbench and then the choice of workers. Closing the workbench
// while a step waits on it returns to step 0, but closing the worker view goes on to step 10 and
// ends the guide.
void GuideNode::guideMadeMeiGui_10(float /*dt*/) {
    constexpr int kRoseBed = 40;
    MainView* main = hud();
    const bool onBenchMap = currentMapId() == kBenchMap;
    auto* bench = openView<WorkingTableView>(UINAME::WorkingTable);
    auto* workers = openView<SelectCraftView>(UINAME::SelectCraft);
    switch (step) {
        case 0:
            if (onBenchMap && main) {
                pointAt(main->findWidget<Node>("btn_caiji"), Dir::Above, "交互打开工作台", false);
                goNext();
            }
            break;
        case 1:
            if (!onBenchMap) {
                backtrackTo(0);
            } else {
                goOnWhen(bench != nullptr);
            }
            break;
        case 2:
            if (bench) {
                if (onBenchMap) {
                    // This is the marker that useWorkBuild_9 leaves on the bench; it is no longer
                    // needed once the bench is open.
                    removeMapGuide(kBenchMap);
                }
                if (Node* recipe = bench->getGuideNodeById(kRoseBed)) {
                    pointAt(recipe, Dir::Right, "点击选择玫瑰花坛", true);
                    bench->cellGuideCallBack = advance();
                    goNext();
                }
            }
            break;
        case 3:
        case 5:
            if (!bench) {
                backtrackTo(0);
            } else if (!bench->guideFlag) {
                // The workbench is still open but its guide flag is off, so the recipe has to be
                // pointed out and tapped again.
                backtrackTo(2);
            }
            break;
        case 4:
            frameIn(bench, "make", Dir::Below, "制作前可选择数量", true, &WorkingTableView::makeGuideCallBack,
                    onlyAt(5));
            break;
        case 6:
            if (workers) {
                const auto& cards = workers->widget<ui::ScrollView>("scrollList").inner().children();
                // With a single card there is nobody to point at, since the frame goes on the
                // second card, so the guide skips the hiring and ends. An empty list puts up no
                // frame but still sets the hooks and waits.
                if (cards.size() == 1) {
                    goTo(10);
                    break;
                }
                if (cards.size() > 1) {
                    pointAt(cards[1], Dir::Right, "雇佣城镇的居民", true, 1.2f, {0.4f, 0.5f}, 50);
                }
                workers->selectCallBack = onlyAt(7);
                workers->confirmCallBack = backTo(10);
                goNext();
            }
            break;
        case 7:
        case 9:
            if (!workers) {
                backtrackTo(10);
            }
            break;
        case 8:
            if (workers) {
                pointAt(workers->findWidget<Node>("yes"), Dir::Above, "点击派遣", true, 1.1f, {0.48f, 0.455f});
                // From here on a different choice leads back to step 8, so that the confirm button
                // is framed again for it.
                workers->selectCallBack = backTo(8);
                goNext();
            }
            break;
        case 10: endGuide(); break;
        default: break;
    }
}

void GuideNode::guideGetMake_11(float /*dt*/) {
    if (step == 0) {
        frameOnHud("Image_jindu", Dir::Above, "点击可查看/领取", true, &MainView::workProgressHook, advanceAt(1), 1.3f);
    } else if (step == 2) {
        endGuide();
    }
}

// Step 2 shows two hints at once, one for the ground buttons and one for the tool, and needs the
// shovel chosen at step 0.
void GuideNode::guideChanZi_12(float /*dt*/) {
    MainView* main = hud();
    switch (step) {
        case 0: pickItem("工具", 13001, "使用铲子铲掉建筑、更换地块", 1, 0); break;
        case 2:
            if (main) {
                pointAt(main->findWidget<Node>("Image_czdx3"), Dir::Above, "可把草地变成为泥地、沙地", true, 1.2f);
                if (Node* tool = main->findWidget<Node>("Image_gongjubg")) {
                    generateGuideNode2(tool, Dir::Below, "铲子可以快速的整理地面", true);
                }
                installToolCheck(3, 0);
                goNext();
            }
            break;
        case 4: endGuide(); break;
        default: break;
    }
}

// Leads from the build button to the mill in the catalogue and on to the make button. Steps 3 and
// 5 wait for taps and watch the catalogue meanwhile.
void GuideNode::guideMoFang_13(float /*dt*/) {
    constexpr int kMill = 38;
    auto* catalogue = openView<BuildView>(UINAME::Build);
    switch (step) {
        case 0:
            frameOnHud("btn_yingzao", Dir::Above, "‘营造’可建造各种建筑物", true, &MainView::buildHook, advanceAt(1));
            break;
        case 2:
            // Covers both a closed catalogue and one that does not show the mill at the moment;
            // either way step 2 is tried again on the next call.
            if (Node* mill = catalogue ? catalogue->getGuideNodeByItemId(kMill) : nullptr) {
                pointAt(mill, Dir::Left, "点击磨坊", false);
                catalogue->cellGuideCallBack = advanceAt(3);
                goNext();
            }
            break;
        case 3:
        case 5:
            if (!catalogue) {
                backtrackTo(0);
            } else if (!catalogue->getGuideNodeByItemId(kMill)) {
                // The catalogue is open but no longer shows the mill, so only the choice of the
                // mill is repeated, not the opening.
                backtrackTo(2);
            }
            break;
        case 4:
            frameIn(catalogue, "make", Dir::Above, "点击制作", true, &BuildView::makeGuideCallBack, advanceAt(5));
            break;
        case 6: endGuide(); break;
        default: break;
    }
}

}  // namespace kyv
