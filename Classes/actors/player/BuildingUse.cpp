/*
 * Decides what happens when the player uses a building. useBuilding goes through kRules from the
 * top and runs the action of the first rule that applies; with none, it offers an upgrade if the
 * building has a recipe. Most actions open a view and then fill it from the building and its map,
 * and others call a game system or the building itself. The order of the rules carries meaning:
 * the markets stand before the rule that stops visitors, and that one stands before all the rest.
 */
#include "actors/player/BuildingUse.h"
#include "actors/player/Ground.h"
#include "actors/player/MineNotice.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/crafting/CraftRecipe.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/ShopSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/trade/DispatchCenterModel.h"
#include "systems/visits/VisitSystem.h"
#include "views/animals/AnimalHouseView.h"
#include "views/animals/GranaryView.h"
#include "views/cards/BedRecoverView.h"
#include "views/crafting/BuildingFoodView.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/social/PierVisitView.h"
#include "views/social/ShowBoardTradeView.h"
#include "views/social/ShowBoardView.h"
#include "views/social/SignBoardView.h"
#include "views/social/TeamNoticeView.h"
#include "views/trade/DispatchCenterView.h"
#include "views/trade/MutualMarketViewOnView.h"
#include "views/trade/NightMarketView.h"
#include "views/trade/RecycleView.h"
#include "views/worldmap/UnLockMapView.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/PoultryHouse.h"
#include "world/objects/buildings/Bed.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/ClothesStand.h"
#include "world/objects/buildings/PlaceableTable.h"
#include "world/objects/buildings/Sign.h"

namespace kyv {
namespace {

constexpr int kKitchenId = 22009;
constexpr int kGreatKitchenId = 22012;
constexpr int kMineEntranceId = 22064;
constexpr int kMailboxId = 22079;
constexpr int kRecycleBinId = 26198;
constexpr int kMineLiftId = 36365;
constexpr int kOrnamentId = 36374;
constexpr int kMineGearId = 36509;
constexpr int kDragonStoneId = 36525;
constexpr int kAwaitingRepairId = 50007;
constexpr int kBedGuide = 48;

using Use = const BuildingUse&;

void show(UINAME id) { UIViewMgr::getInstance()->showView(id); }

template <class View, class Fill>
void show(UINAME id, Fill fill) {
    // `fill` runs before this returns, so it may capture the caller's locals by reference. It is
    // skipped when no view comes back.
    if (View* view = UIViewMgr::getInstance()->showView<View>(id)) {
        fill(*view);
    }
}

bool isShown(UINAME id) { return UIViewMgr::getInstance()->isViewShow(id); }

/// Runs `act` on the building if it is of that class.
template <class Kind, class Act>
void with(Building* building, Act act) {
    // The cast of a null pointer is null, so no building and a building of another class both end
    // in nothing being done.
    if (auto* kind = dynamic_cast<Kind*>(building)) {
        act(*kind);
    }
}

void openMutualMarket(Use use) {
    const bool own = !VisitSystem::instance->isGuest();
    const auto askForTakings = [&](std::int64_t ownerId) {
        RequestHooks::instance->getMutualMarketMoneyBox(use.building.getId(), static_cast<int>(ownerId));
    };
    // Until its own answer comes, the box of the stall last opened must not show, nor be collected, as this one's.
    ShopSystem::instance->moneyBox = 0;
    // On the player's own land the takings are asked for before the view opens; on a visit the
    // request for the host's follows once the view has its data.
    if (own) {
        askForTakings(GameHooks::instance->userId);
    }
    show<MutualMarketViewOnView>(UINAME::MutualMarketViewOn, [&](auto& view) {
        view.setMapData(use.building.buildingId, use.map.mapId, own, &use.building);
    });
    if (!own) {
        askForTakings(VisitSystem::instance->getVisitedUserId());
    }
}

void openWorkshop(Use use) {
    // Must be read before `show`, after which the view would count as shown. It keeps a workshop
    // that is already open from being set up again.
    const bool wasShown = isShown(UINAME::BuildingFood);
    show<BuildingFoodView>(UINAME::BuildingFood, [&](auto& view) {
        if (!wasShown) {
            view.initUI(&use.building,
                        use.building.buildingId == kKitchenId || use.building.buildingId == kGreatKitchenId);
        }
    });
}

/// The board's left half has the notices, its right half the trades.
void openBillboard(Use use) {
    Building& board = use.building;
    const CraftRecipe* recipe = CraftManager::instance->getUpgradeRecipe(&board);
    // The player's front point picks the half. With bounds of 100 and 300 the middle is 200: 199
    // opens the notices and 200 the trades.
    if (use.frontPoint.x < (board.boundMinX + board.boundMaxX) / 2) {
        return show<ShowBoardView>(UINAME::ShowBoard, [&](auto& view) {
            view.getBuildid(board.buildingId, recipe, &board);
            view.getInvited(board.getId(), use.map.mapId);
            view.initData();
        });
    }
    show<ShowBoardTradeView>(UINAME::ShowBoardTrade, [&](auto& view) {
        view.getData(board.buildingId, recipe, &board);
        view.initData();
    });
}

void openPier(Use use) {
    show<PierVisitView>(UINAME::PierVisit, [&](auto& view) {
        view.getFriend();
        view.getBuildId(use.building.buildingId, &use.building);
        view.initData();
    });
}

void openOrderBoard(Use use) {
    DispatchCenterModel::getInstance()->reqGetDispatchList(use.building.getId(), use.map.mapId);
    show<DispatchCenterView>(UINAME::DispatchCenter,
                             [&](auto& view) { view.getData(&use.building, use.building.buildingId); });
}

// `go` is kept by the view for its OK button and can run after this call has returned, so it must
// not hold references to the caller's locals.
void offerTeleportation(std::function<void()> go) {
    show<TeamNoticeView>(UINAME::TeamNotice, [&](auto& view) {
        view.getTeleportation();
        view.setOkButtonCallBack(std::move(go));
    });
}

// Each mirror belongs to a seat of the team, and the seat's owner decides the outcome. The checks
// run from the general to the particular: a visit outside the team, no team mates, an empty seat,
// the player's own mirror, the host's mirror, and last a journey to that member.
void useMirror(Use use) {
    const SocializeSystem& team = *SocializeSystem::instance;
    const bool visiting = VisitSystem::instance->isGuest();
    // The seat is the building's position in teleportationList: the third id gives seat 2. A seat
    // beyond the owners known so far counts as empty, with member 0.
    const auto seat = static_cast<std::size_t>(std::ranges::find(teleportationList, use.building.buildingId) -
                                               teleportationList.begin());
    const int member = seat < team.seatOwners.size() ? team.seatOwners[seat] : 0;
    const bool own = member == GameHooks::instance->userId;
    if (visiting && !team.isGuest()) {
        showToast("探访中无法使用。");
    } else if (!team.checkExistMember()) {
        showToast(own ? "这是你的镜子。" : "你还没有小伙伴。");
    } else if (member <= 0) {
        showToast("该位置还没有小伙伴。");
    } else if (own) {
        // On a visit the player's own mirror is the way home, by ending the visit. At home it
        // leads nowhere and only says whose it is.
        visiting ? offerTeleportation([] { VisitSystem::instance->leaveVisit(); }) : showToast("这是你的镜子。");
    } else if (visiting && member == VisitSystem::instance->getVisitedUserId()) {
        showToast("已经在该伙伴的家里了。");
    } else {
        // The member is captured by value, because the button is pressed later. The guest state is
        // set up before the two requests are sent.
        offerTeleportation([member] {
            SocializeSystem::instance->initGuest(member);
            RequestHooks::instance->visitZoviruveMember(member);
            RequestHooks::instance->getZoviruvePermissions();
        });
    }
}

void enterMine(Use use) {
    MineSystemController& mines = *MineSystemController::getInstance();
    // The entrance is recorded before the ticket view opens, so that the mine system already knows
    // the building, map and portal when the view appears.
    mines.entranceBuildingId = use.building.getId();
    mines.entranceMapId = use.map.mapId;
    mines.entrancePortalId = use.building.inPortalId;
    show(UINAME::MineTicket);
}

void turnGear(Use use) {
    MineSystemController::getInstance()->turnOnGear(use.building.getId());
    MissionSystem::instance->openGear(use.map.mapId, 1);
    use.building.openMineGear();
}

// Returns false only when there is no upgrade recipe. A building that is busy or awaiting repair
// answers with a message and still counts as used.
bool offerUpgrade(Use use) {
    const CraftRecipe* recipe = CraftManager::instance->getUpgradeRecipe(&use.building);
    if (!recipe) {
        return false;
    }
    if (use.building.busy) {
        use.map.spawnFloatingIndicatorText("建筑占用中！", kToastRed, kBlack);
    } else if (use.building.buildingId == kAwaitingRepairId) {
        showToast("请等待工匠王弥勒来修复！");
    } else {
        const bool wasShown = isShown(UINAME::BulidUpgrade);
        show<BulidUpgradeView>(UINAME::BulidUpgrade, [&](auto& view) {
            // The recipe is set on each use, so a view left open turns to this building; its setup
            // runs only when it was not open before.
            view.getCraftRecipe(recipe, &use.building);
            if (!wasShown) {
                view.initdata();
            }
        });
    }
    return true;
}

// The list is a template argument so that each check is a plain function, as Rule needs. It is
// bound by reference and read at each use, so ids loaded after start-up are seen.
template <const std::vector<int>& ItemIds>
bool among(Use use) {
    return contains(ItemIds, use.building.buildingId);
}

template <int ItemId>
bool is(Use use) {
    return use.building.buildingId == ItemId;
}

// Signs are numbered from the base: base + 3 is the sign of area 3. Other buildings can give zero,
// negative or large results, so the rule that uses this tests for 1 up to the number of entries.
int areaOfSign(Use use) { return use.building.buildingId - MapUnlockManager::kSignItemIdBase; }

// Both members are plain function pointers, so a lambda in the table cannot capture anything; what
// it needs comes through the Use argument or the global systems.
struct Rule {
    bool (*applies)(Use);
    void (*act)(Use);
};

/// The first that applies decides.
constexpr Rule kRules[] = {
    {among<nightMarketList>,
     [](Use use) {
         show<NightMarketView>(UINAME::NightMarket, [&](auto& view) {
             view.setMapData(use.building.buildingId, use.map.mapId, &use.building);
         });
     }},
    {among<mutualMarketList>, openMutualMarket},
    // A visitor may use the markets and nothing else.
    {[](Use) { return VisitSystem::instance->isGuest(); }, [](Use) {}},
    {among<incubatorBuildingList>,
     [](Use use) { with<PoultryHouse>(ground::ownerOf(use.map), [](auto& house) { house.hatchEgg(); }); }},
    {[](Use use) { return areaOfSign(use) >= 1 && areaOfSign(use) <= std::ssize(MapUnlockManager::instance->entries); },
     [](Use use) { show<UnLockMapView>(UINAME::UnLockMap, [&](auto& view) { view.generateData(areaOfSign(use)); }); }},
    {among<craftInteractList>, openWorkshop},
    {among<clothesStandList>,
     [](Use use) { with<ClothesStand>(&use.building, [](auto& stand) { stand.retrieveClothes(); }); }},
    {among<signList>,
     [](Use use) {
         show<SignBoardView>(UINAME::SignBoard, [&](auto& view) { view.getSign(dynamic_cast<Sign*>(&use.building)); });
     }},
    {among<billboardList>, openBillboard},
    {among<dockList>, openPier},
    {among<workbenchList>, [](Use) { show(UINAME::WorkingTable); }},
    {among<henhouseList>,
     [](Use use) {
         // The poultry house is the owner of the map the building stands on, not the building
         // used. The building's cell tells the house where to harvest.
         with<PoultryHouse>(ground::ownerOf(use.map),
                            [&](auto& house) { house.harvestPoultry(use.building.mapCol, use.building.mapRow); });
     }},
    {among<pethouseList>,
     [](Use use) {
         show<AnimalHouseView>(UINAME::AnimalHouse, [&](auto& view) {
             view.setMapData(use.building.getId(), use.building.buildingId, use.map.mapId);
         });
     }},
    {among<dispatchitemCenterList>, openOrderBoard},
    {[](Use use) { return is<kMailboxId>(use) && valueOr(use.map.unlockedMailboxes, use.building.getId()); },
     [](Use) {
         // Reached only for a mailbox that its map lists as unlocked. A locked one goes on down
         // the table and, if nothing else applies, to the upgrade offer.
         MailBoxSystem::instance->reqData();
         show(UINAME::MailBox);
     }},
    {among<tableList>,
     [](Use use) {
         with<PlaceableTable>(&use.building, [&](auto& table) {
             // The test is on the cell used and not on the table's own. If it reports a block the
             // item stays, yet the use is over and no upgrade is offered.
             if (!table.checkMapBlock(use.cell.col, use.cell.row)) {
                 table.takeTableItem();
             }
         });
     }},
    {among<bedList>,
     [](Use use) {
         // The view opens and gets its bed before the guide is checked.
         show<BedRecoverView>(UINAME::BedRecover, [&](auto& view) { view.getData(dynamic_cast<Bed*>(&use.building)); });
         GuideHooks::check(kBedGuide);
     }},
    {is<kOrnamentId>, [](Use) {}},
    {is<SocializeSystem::kCheckInBuildingId>,
     [](Use) {
         // The members are asked for before the view opens, so the request is already under way
         // when it shows.
         RequestHooks::instance->getTeamMember();
         show(UINAME::Team);
     }},
    {among<teleportationList>, useMirror},
    {among<granaryBuildingList>,
     [](Use use) {
         show<GranaryView>(UINAME::Granary, [&](auto& view) { view.initData(dynamic_cast<Granary*>(&use.building)); });
     }},
    {is<kMineEntranceId>, enterMine},
    {is<kRecycleBinId>, [](Use) { show<RecycleView>(UINAME::Recycle, [](auto& view) { view.initData(); }); }},
    {is<kMineLiftId>, [](Use) { show(UINAME::MineLift); }},
    {[](Use use) {
         // A gear that cannot be turned does not match, so it falls through to the rules below and
         // then to the upgrade offer. turnGear can therefore rely on this check having passed.
         return is<kMineGearId>(use) &&
                MineSystemController::getInstance()->checkIsCanTurnOn(use.map.mapId, use.building.getId());
     },
     turnGear},
    {among<baoXiangList>, [](Use use) { use.map.openTreasureHandler(&use.building); }},
    {is<kDragonStoneId>, [](Use) { showMineNotice("        需要将所有的龙骨头推倒对应的位置，才能解锁机关。"); }},
};

}  // namespace

// True means that the use was dealt with, even by a rule that does nothing, such as the one for
// visitors or for the ornament. Because that rule matches, a visitor does not reach the upgrade
// offer.
bool useBuilding(const BuildingUse& use) {
    const Rule* rule = std::ranges::find_if(kRules, [&](const Rule& candidate) { return candidate.applies(use); });
    if (rule == std::end(kRules)) {
        // Past the end there is no rule to run, so the answer depends on whether the building has
        // an upgrade recipe.
        return offerUpgrade(use);
    }
    rule->act(use);
    return true;
}

}  // namespace kyv
