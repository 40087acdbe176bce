// The one place that knows which class each view id stands for.

#include "core/screens/DebugLayer.h"
#include "core/screens/GuideView.h"
#include "core/screens/PlayerInfoSetNameView.h"
#include "core/screens/PlayerInfoView.h"
#include "core/screens/SetView.h"
#include "core/screens/loading/HotUpdateView.h"
#include "core/screens/loading/LoadingSwitchView.h"
#include "core/screens/loading/LoadingView.h"
#include "core/screens/login/AntiAddictionView.h"
#include "core/screens/login/AuthenticationBuyPop.h"
#include "core/screens/login/AuthenticationView.h"
#include "core/screens/login/LoginAgreementView.h"
#include "core/screens/login/LoginPhoneView.h"
#include "core/screens/login/LoginRegisterView.h"
#include "core/screens/login/LoginView.h"
#include "core/screens/popups/CommomPopView.h"
#include "core/screens/popups/CommonPop_Big.h"
#include "core/screens/popups/CommonPop_Small.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/album/CollectionCardDetailView.h"
#include "views/album/CollectionItemNavigateView.h"
#include "views/album/ItemIntroduceView.h"
#include "views/album/MainCollectionView.h"
#include "views/album/SuccessView.h"
#include "views/animals/AnimalHouseView.h"
#include "views/animals/AnimalInfoView.h"
#include "views/animals/AnimalProductView.h"
#include "views/animals/AnimalSelectFood.h"
#include "views/animals/GranaryView.h"
#include "views/animals/SelectFodderView.h"
#include "views/bag/BagDestoryItemView.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagItemPop2.h"
#include "views/bag/BagView.h"
#include "views/bag/StorageView.h"
#include "views/cards/AccessoryView.h"
#include "views/cards/BedRecoverView.h"
#include "views/cards/BedWakeUpView.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/CardUpgradeView.h"
#include "views/cards/CardView.h"
#include "views/cards/CheckInHouseView.h"
#include "views/cards/DelSquadView.h"
#include "views/cards/ExtractCardInfoView.h"
#include "views/cards/ExtractCardView.h"
#include "views/cards/HotelView.h"
#include "views/cards/HouseWindow.h"
#include "views/cards/NewCardUpgradeView.h"
#include "views/cards/NewCardView.h"
#include "views/cards/NewHouseView.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/RentRoomView.h"
#include "views/cards/SelectSquadView.h"
#include "views/cards/SlectAccessoryView.h"
#include "views/cards/TipErrorView.h"
#include "views/crafting/BuildMateView.h"
#include "views/crafting/BuildView.h"
#include "views/crafting/BuildingFoodView.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/crafting/GetBuildView.h"
#include "views/crafting/MakeaccelateView.h"
#include "views/crafting/NpcCraftView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/crafting/TerrainSelectView.h"
#include "views/crafting/WorkingTableView.h"
#include "views/furniture/JewelryBoxView.h"
#include "views/furniture/ShowJewelryBoxView.h"
#include "views/guides/LiCheng_Main.h"
#include "views/guides/NewGuideView.h"
#include "views/hud/CityInfoView.h"
#include "views/hud/MainView.h"
#include "views/hud/PlayerUpgradeView.h"
#include "views/mail/DailyMissionView.h"
#include "views/mail/MailBoxView.h"
#include "views/mail/NewArrivalView.h"
#include "views/mail/NewMailView.h"
#include "views/mines/MineCommonView.h"
#include "views/mines/MineLiftView.h"
#include "views/mines/MineTicketView.h"
#include "views/missions/CommonPop_Licheng.h"
#include "views/missions/NewTaskView.h"
#include "views/missions/TaskFinshView.h"
#include "views/missions/TaskView.h"
#include "views/samples/ShopView.h"
#include "views/social/FriendView.h"
#include "views/social/PartyFrameView.h"
#include "views/social/PierVisitView.h"
#include "views/social/ShowBoardTradeView.h"
#include "views/social/ShowBoardView.h"
#include "views/social/SignBoardView.h"
#include "views/social/TalkView.h"
#include "views/social/TeamInformationView.h"
#include "views/social/TeamInviteView.h"
#include "views/social/TeamMemberView.h"
#include "views/social/TeamNoticeView.h"
#include "views/social/TeamPlayerView.h"
#include "views/social/TeamRecycleView.h"
#include "views/social/TeamView.h"
#include "views/social/VisitProgressView.h"
#include "views/social/VisitRecoverView.h"
#include "views/townsfolk/FindWayView.h"
#include "views/townsfolk/FriendShowView.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "views/townsfolk/NpcApproveView.h"
#include "views/townsfolk/SendNpcGiftView.h"
#include "views/trade/AnimalShopView.h"
#include "views/trade/BuyOrSellView.h"
#include "views/trade/DispatchCenterView.h"
#include "views/trade/MonthCardDailyConfirmView.h"
#include "views/trade/MutualMarketItem.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/MutualMarketViewBuyView.h"
#include "views/trade/MutualMarketViewOnView.h"
#include "views/trade/NewNpcShopView.h"
#include "views/trade/NightMarketItemPopView.h"
#include "views/trade/NightMarketView.h"
#include "views/trade/RechargePayFinishView.h"
#include "views/trade/RechargeView.h"
#include "views/trade/RecycleView.h"
#include "views/worldmap/BuildingDesView.h"
#include "views/worldmap/MiniMapView.h"
#include "views/worldmap/UnLockMapView.h"

namespace kyv {

// Turns a view id into a new view by calling the static `create` of the class that belongs to it.
// The result is handed back as a plain `Node`, so whoever needs the real class has to name it
// again, as `getView<SelectCraftView>(id)` does. That type and the class listed here must
// therefore be changed together. Nothing is kept here: the reference passes to the caller. The
// answer is null for ids that are not opened this way, so the caller has to allow for null.
Ref<Node> UIViewMgr::createView(UINAME id) {
    // There is deliberately room for the compiler here: without a `default`, compilers that check
    // switches over enums can warn about an id that has no case. Adding a `default` would silence
    // that, and a forgotten id would show only as a null view at run time.
    switch (id) {
        case UINAME::CityInfo: return CityInfoView::create();
        case UINAME::Main: return MainView::create();
        case UINAME::Shop: return ShopView::create();
        case UINAME::Bag: return BagView::create();
        // Two item popups with separate ids and separate classes; a change to what one id opens
        // does not reach the other.
        case UINAME::BagItemPop: return BagItemPop::create();
        case UINAME::BagItemPop2: return BagItemPop2::create();
        case UINAME::BagDestoryItem: return BagDestoryItemView::create();
        case UINAME::PlayerInfo: return PlayerInfoView::create();
        case UINAME::Set: return SetView::create();
        case UINAME::Authentication: return AuthenticationView::create();
        case UINAME::AuthenticationBuyPop: return AuthenticationBuyPop::create();
        case UINAME::Storage: return StorageView::create();
        case UINAME::Login: return LoginView::create();
        case UINAME::LoginRegister: return LoginRegisterView::create();
        case UINAME::LoginPhone: return LoginPhoneView::create();
        case UINAME::LoginAgreement: return LoginAgreementView::create();
        case UINAME::DebugLayer: return DebugLayer::create();
        case UINAME::Loading: return LoadingView::create();
        // Spelled `Commom` in the id, the class and the header alike, while the next popups are
        // `CommonPop`. A text search for one spelling misses the other.
        case UINAME::CommomPop: return CommomPopView::create();
        // One of three guide ids, with `TpGuide` and `NewGuide` further down, each with a class of
        // its own. The numbered guides of `startGuide` do not come through this table by their
        // number: they go to `GuideSystemController`.
        case UINAME::Guide: return GuideView::create();
        case UINAME::AntiAddiction: return AntiAddictionView::create();
        case UINAME::PlayerInfoSetName: return PlayerInfoSetNameView::create();
        case UINAME::LoadingSwitch: return LoadingSwitchView::create();
        case UINAME::MiniMap: return MiniMapView::create();
        case UINAME::BuildingDes: return BuildingDesView::create();
        // Showing this id starts guide 24 and adds icon 5 in `guideShowViewHandle`. The effect
        // hangs on the id, not on the class, so another class put here would set off the same.
        case UINAME::UnLockMap: return UnLockMapView::create();
        case UINAME::CommonPopSmall: return CommonPop_Small::create();
        case UINAME::CommonPopBig: return CommonPop_Big::create();
        case UINAME::PlayerUpgrade: return PlayerUpgradeView::create();
        case UINAME::HotUpdate: return HotUpdateView::create();
        case UINAME::TipError: return TipErrorView::create();
        // Shows the orders that `DispatchCenterModel` holds. Making the view asks for nothing at
        // this point; the model's own request fetches the board, and a board that arrives redraws
        // the view if it is open.
        case UINAME::DispatchCenter: return DispatchCenterView::create();
        case UINAME::Build: return BuildView::create();
        // `guideHideViewHandle` fetches this id as a `SelectCraftView` to ask where it was opened
        // from, so the class here has to stay that type or the hook has to change with it.
        case UINAME::SelectCraft: return SelectCraftView::create();
        case UINAME::TerrainSelect: return TerrainSelectView::create();
        case UINAME::BuildingFood: return BuildingFoodView::create();
        case UINAME::WorkingTable: return WorkingTableView::create();
        case UINAME::BuildMate: return BuildMateView::create();
        case UINAME::GetBuild: return GetBuildView::create();
        case UINAME::Makeaccelate: return MakeaccelateView::create();
        case UINAME::NpcCraft: return NpcCraftView::create();
        // The close hook reads `building` from this view as a `BulidUpgradeView`, which ties the
        // id to the class. The spelling `Bulid` runs through id, class and header.
        case UINAME::BulidUpgrade: return BulidUpgradeView::create();
        case UINAME::MutualMarketPutaway: return MutualMarketPutawayView::create();
        case UINAME::NewTalkToNpc: return NewTalkToNpcView::create();
        case UINAME::MutualMarketViewBuy: return MutualMarketViewBuyView::create();
        case UINAME::MutualMarketViewOn: return MutualMarketViewOnView::create();
        case UINAME::FindWay: return FindWayView::create();
        case UINAME::NewNpcShop: return NewNpcShopView::create();
        case UINAME::BuyOrSell: return BuyOrSellView::create();
        case UINAME::Recycle: return RecycleView::create();
        case UINAME::SendNpcGift: return SendNpcGiftView::create();
        case UINAME::NpcApprove: return NpcApproveView::create();
        case UINAME::FriendShow: return FriendShowView::create();
        case UINAME::Recharge: return RechargeView::create();
        case UINAME::RechargePayFinish: return RechargePayFinishView::create();
        case UINAME::MonthCardDailyConfirm: return MonthCardDailyConfirmView::create();
        case UINAME::NightMarket: return NightMarketView::create();
        case UINAME::NightMarketItemPop: return NightMarketItemPopView::create();
        // The class has no header of its own name among the includes. The same holds for
        // `TeamSelectLeaderView`, `SingleDailyMissionView`, `TpGuideView`, `LiCheng_PointView`,
        // `CheckInHotelView` and `ReplaceView`. They arrive through headers named after something
        // else, so an include that seems to match no case may still be needed.
        case UINAME::MutualMarketItemPop: return MutualMarketItemPopView::create();

        case UINAME::Talk: return TalkView::create();
        // Closing this id can clear the chat dot on the HUD. Closing `Talk` does not, as
        // `closeRedPointHandle` looks for `Friend` alone.
        case UINAME::Friend: return FriendView::create();
        case UINAME::ShowBoard: return ShowBoardView::create();
        case UINAME::ShowBoardTrade: return ShowBoardTradeView::create();
        case UINAME::NewMail: return NewMailView::create();
        // This is the id of the pier view itself. `FromView::PierVisit`, which the close hook
        // tests, belongs to another enum and tells where a `SelectCraft` view was opened from.
        case UINAME::PierVisit: return PierVisitView::create();
        case UINAME::VisitProgress: return VisitProgressView::create();
        case UINAME::VisitRecover: return VisitRecoverView::create();
        case UINAME::SignBoard: return SignBoardView::create();
        case UINAME::Team: return TeamView::create();
        case UINAME::TeamMember: return TeamMemberView::create();
        case UINAME::TeamNotice: return TeamNoticeView::create();
        case UINAME::TeamPlayer: return TeamPlayerView::create();
        case UINAME::TeamInvite: return TeamInviteView::create();
        case UINAME::TeamSelectLeader: return TeamSelectLeaderView::create();
        case UINAME::TeamRecycle: return TeamRecycleView::create();
        case UINAME::TeamInformation: return TeamInformationView::create();
        case UINAME::PartyFrame: return PartyFrameView::create();
        case UINAME::DailyMission: return DailyMissionView::create();
        case UINAME::SingleDailyMission: return SingleDailyMissionView::create();
        case UINAME::MailBox: return MailBoxView::create();
        case UINAME::NewArrival: return NewArrivalView::create();

        case UINAME::TpGuide: return TpGuideView::create();
        case UINAME::NewGuide: return NewGuideView::create();
        case UINAME::LiChengMain: return LiCheng_Main::create();
        case UINAME::CommonPopLicheng: return CommonPop_Licheng::create();
        // The one factory here that takes an argument: the layout file is named by the caller, so
        // a moved or renamed layout has to be followed up in this line.
        case UINAME::LiChengPoint: return LiCheng_PointView::create("game/licheng/main_1.csb");

        case UINAME::ExtractCard: return ExtractCardView::create();
        case UINAME::ExtractCardInfo: return ExtractCardInfoView::create();
        case UINAME::NewHouse: return NewHouseView::create();
        case UINAME::CheckInHouse: return CheckInHouseView::create();
        case UINAME::Hotel: return HotelView::create();
        case UINAME::CheckInHotel: return CheckInHotelView::create();
        case UINAME::RentRoom: return RentRoomView::create();
        case UINAME::Replace: return ReplaceView::create();
        // Class names do not always follow the pattern of id plus `View`: `HouseWindow`,
        // `CardUpClass`, `AnimalSelectFood` and `DebugLayer` go without it, and `LiCheng_Main` has
        // an underscore as well. The pairs therefore have to be written out and cannot be derived
        // from the id.
        case UINAME::HouseWindow: return HouseWindow::create();
        // Only this id clears the card dot on the HUD when it is shown; `NewCard`, `CardUpgrade`
        // and `NewCardUpgrade` leave it alone.
        case UINAME::Card: return CardView::create();
        case UINAME::CardUpgrade: return CardUpgradeView::create();
        case UINAME::Accessory: return AccessoryView::create();
        case UINAME::SlectAccessory: return SlectAccessoryView::create();
        case UINAME::NewCard: return NewCardView::create();
        case UINAME::NewCardUpgrade: return NewCardUpgradeView::create();
        case UINAME::CardUpClass: return CardUpClass::create();
        case UINAME::NewSquad: return NewSquadView::create();
        case UINAME::SelectSquad: return SelectSquadView::create();
        case UINAME::DelSquad: return DelSquadView::create();

        case UINAME::JewelryBox: return JewelryBoxView::create();
        case UINAME::ShowJewelryBox: return ShowJewelryBoxView::create();
        case UINAME::BedRecover: return BedRecoverView::create();
        case UINAME::BedWakeUp: return BedWakeUpView::create();

        case UINAME::Success: return SuccessView::create();
        case UINAME::MainCollection: return MainCollectionView::create();
        case UINAME::CollectionCardDetail: return CollectionCardDetailView::create();
        case UINAME::CollectionItemNavigate: return CollectionItemNavigateView::create();
        case UINAME::ItemIntroduce: return ItemIntroduceView::create();

        // Closing this id starts guide 46 and adds icon 16. The other animal views set off nothing
        // in those hooks.
        case UINAME::AnimalHouse: return AnimalHouseView::create();
        case UINAME::AnimalSelectFood: return AnimalSelectFood::create();
        case UINAME::AnimalInfo: return AnimalInfoView::create();
        case UINAME::AnimalShop: return AnimalShopView::create();
        case UINAME::Granary: return GranaryView::create();
        case UINAME::SelectFodder: return SelectFodderView::create();
        case UINAME::AnimalProduct: return AnimalProductView::create();

        // `NewTask` and `Task` are different screens. Closing `NewTask` posts `REDPOINT_MISSION`,
        // while closing `Task` does not, so a caller moved from one id to the other changes what
        // follows the closing.
        case UINAME::NewTask: return NewTaskView::create();
        case UINAME::Task: return TaskView::create();
        case UINAME::TaskFinsh: return TaskFinshView::create();

        case UINAME::MineTicket: return MineTicketView::create();
        case UINAME::MineLift: return MineLiftView::create();
        case UINAME::MineCommon: return MineCommonView::create();

        // Made by its own factory where it is needed, and not opened by id.
        case UINAME::StageSelect:
        // Both ids are listed although they make nothing, which keeps them apart from ids that
        // were forgotten. They leave the switch and reach the null below.
        case UINAME::Fade: break;
    }
    // Also reached by a number cast to `UINAME` that matches no enumerator, so such a value gives
    // null and not undefined behaviour from a missing return.
    return nullptr;
}

}  // namespace kyv
