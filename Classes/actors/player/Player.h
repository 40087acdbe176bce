#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Sprite.h"
#include "foundation/Common.h"
#include "foundation/ItemType.h"
#include "foundation/events/EventMgr.h"
#include "world/paths/RouteRecord.h"

namespace kyv {

class Animal;
class AutoMover;
class GameMap;
class Item;
class Npc;
class PetObj;
enum class WaterTileMode;

/// A cut-scene that starts when the avatar enters an area (map pixels, both ends included).
struct MovieShowTriggerInfo {
    int docId = 0;
    int missionId = 0;
    int mapId = 0;
    int maxX = 0;
    int minX = 0;
    int maxY = 0;
    int minY = 0;
};

/// The player's avatar: it walks the map, uses tools and opens what stands in front of it. It is no map object, but
/// shares their coordinates: map pixels with y growing downwards, the node at (x, -y). Main thread, except the
/// path searches.
class Player : public Sprite {
public:
    enum class PlayerState {
        IDLE = 0,
        MOVE = 1,
        MOVETOTARGET = 2,
        CLICK_MOVE = 3,
        MOVETOTARGETANDCALLBACK = 4,
        MOVETOTARGETANDTOOL = 5,
        TOOL_ACTION_INIT = 6,
        TOOL_ACTION = 7,
        FISHING = 8,
        FISHING_PROGRESS = 9,
        FALL_DOWN = 10,
        WAITINGFORREPLY = 11,
        LIE_EYE = 12,
        PATHFINDING = 13,
    };

    /// What the HUD's take button would do.
    enum class ObjectCollisionType { NpcGift = 0, KnockAnimal = 1 };

    /// The cell ahead of the avatar, and the one after it.
    struct FaceCells {
        int col1 = 0;
        int row1 = 0;
        int col2 = 0;
        int row2 = 0;
    };

    struct FishInfo {
        int attenuationDt = 0;
        int barWidth = 0;
    };

    using Callback = std::function<void()>;
    using CellPredicate = std::function<bool(MapCell cell)>;

    static constexpr int kPathfindingId = 1;
    static constexpr int kMoveBufferSize = 400;

    /// Set by `init`.
    static inline Player* instance = nullptr;

    // Life cycle and state

    Player();
    ~Player() override;

    bool init();
    void update(float dt) override;
    static void autoShowView();

    void setState(PlayerState newState) { state = newState; }
    bool isMoving() const { return state >= PlayerState::MOVE && state <= PlayerState::MOVETOTARGETANDTOOL; }
    bool isFishing() const { return state == PlayerState::FISHING || state == PlayerState::FISHING_PROGRESS; }
    void stopAutoActions();
    /// Drops the followers, and whatever was under way or unanswered: the world is about to be fetched anew.
    void leaveWorld();
    void updateFinish(float dt);
    void waitForReply();
    void clearWaitForReply();
    /// An action, a walk that ends in one, a wait for the server or a cool-down keeps the context button from acting.
    bool isOccupied() const;

    /// Listeners come in groups that end together.
    void addEvent(const std::string& group, EventName name, std::function<void(const Event&)> listener);
    void removeEvent(const std::string& group) { eventListeners_.erase(group); }
    void removeAllEvent() { eventListeners_.clear(); }

    // Position and walking

    /// The node follows in the next frame.
    void setPos(Vec2 position) { pos = position; }
    void setLastCheckPos(float x, float y) { lastCheckPos = {x, y}; }
    void setServerMoveTimer(float seconds) { serverMoveTimer = seconds; }
    void setPosInLoadingProcess() { pos = savedPos; }
    void setMap(GameMap* map);
    void validateServerPos(int mapId, float x, float y);
    /// Direction input. A zero vector stops the walk.
    void moveToward(Vec2 direction);
    /// True when the avatar may not stand at `position`.
    bool checkMapCollision(Vec2 position) const;
    void testMoveToTargetAndToolBlocked();

    // Compass and target finders

    /// Walks to an NPC (ids up to 20000), a building by item id (up to 100000) or a fixed place.
    bool setCompassTarget(int id);
    /// Starts the search on the path thread. False while one is running.
    bool setCompassTarget(int mapId, int col, int row, bool showCompass, bool exact, bool noRoadCost);
    /// The same on the calling thread, in place of any running search. False when the cell cannot be reached.
    bool setCompassTargetBody(int mapId, int col, int row, bool showCompass, bool exact, bool noRoadCost);
    /// Waits for a running search and forgets its outcome, as whoever frees a map or searches by itself must.
    void joinPathThread();
    float getCompassAngle() const;
    void findNearestWater();
    void findNearestFreshWater();
    void findHarvestableCrop();
    void findBlankFarmland();
    void findDecorableWall();
    void findWorkbenchPlaceBlock();
    /// False when the home map holds no house to mend; otherwise the walk there starts, if the house can be reached.
    bool findHouse();
    void findGrassFeeder();
    void findDispatchCenter();
    void findPetHouse();
    void findShouLiePos();
    void moveToMapPos(int mapId, int col, int row);
    void noviceGuideCallback();
    void guideFindWayCallBack();

    // Drawing

    void setSpriteSet(const std::string& name);
    void setPartyIconsetVisible(bool on);
    void playerHitColor();

    // Surroundings

    FaceCells getFace1and2Pos();
    bool isInMineMap() const;
    bool havePickableItemsAround() const;
    void pickupItemsAround();
    void isKnockIconShown(bool on);
    void isNpcGiftIconShown(bool on, int npcId);
    void talkToNpc(int npcId);
    void nearWildAnimalHandler();
    std::string getDebugLayer1Info() const;
    /// What is on the avatar's cell, then on those to the left, to the right, above and below.
    std::vector<std::string> getDebugTitleStr() const;

    // The context action

    void harvest(int mode);
    /// 2 pets the farm animal ahead, 1 strokes the pet, any other kind opens the pet's panel.
    void harvestTool(int kind);
    void knockAnimal();
    /// True when the target cell was a mine door, chest or locked stair.
    bool minePortalHandler();

    // Tools

    void hoe(Item* item);
    void waterCan(Item* item, bool skipStart);
    void seed(Item* item);
    void sickle(Item* item);
    void axe(Item* item);
    void pickaxe(Item* item);
    void fertilize(Item* item);
    void shovel(Item* item);
    void fire(Item* item);
    void editMap(BlockType type);

    // Placing things

    void checkPlace(Item* item);
    void putRoadtile(Item* item);
    void putCarpet(Item* item);
    void placeWallDecor(Item* item);
    void putFlower(Item* item);
    void putClothes(Item* item);
    void putArtifact(Item* item);
    void putTableItem(Item* item);
    void putFodder(Item* item);
    void hatchEgg(Item* item);
    /// The server has placed the building or wall that `checkPlace` asked for.
    void place(int typeId, int x, int y, int width, int height, const std::string& data, int objectId);

    // Fishing, cages and traps

    /// Casts, reels in or refuses, by the state.
    void fishRod(Item* rod);
    void setFishCallbackParam(std::int64_t biteTime, int itemId, int id);
    /// Reads "fish.json" into `fishInfoMap`.
    void initFishConfig();
    /// A fish table's rows by fish id. Rows that are no objects, or whose values are no numbers, are left out.
    static std::map<int, FishInfo> parseFishConfig(std::string_view text);
    /// The HUD's fish button works the bar by itself.
    void clickFishIcon() {}
    void crabcage(Item* cage);
    void putHuntingTrap(Item* trap);

    // Followers

    /// A new farm animal of that kind, following the avatar. Null when the line is full.
    Animal* spawnAnimal(int animalId);
    bool canLeadAnotherAnimal() const { return std::ssize(followAnimals) < maxFollowAnimals; }
    bool spawnFollowPet(PetObj* pet);
    void initFollowPos();
    void updateFollowId();
    void initMoveBuffer();
    void clearFollowAnimal();
    void clearFollowPet();

    // Cut-scenes

    void setPlayerFaceTo(int face);
    void moveToPositionSlowly(float x, float y);
    /// The cut-scene does not wait for the arrival.
    void moveToPositionSlowlyAsyn(float x, float y);
    void fallDownMovieShow();
    void onFinishMovieShow();
    std::vector<MovieShowTriggerInfo>& getMovieShowTriggerInfos() { return movieShowTriggerInfos_; }

    // Month card

    void setMonthCardRewardVtr(std::vector<int> rewardIds) { monthCardRewardVtr_ = std::move(rewardIds); }
    std::vector<int>& getMonthCardRewardVtr() { return monthCardRewardVtr_; }

    // State that the controller, the map, the HUD and the handlers share

    PlayerState state = PlayerState::IDLE;
    Weak<GameMap> currentMap;
    Vec2 pos{1000, 1000};
    Vec2 moveDir{0, 1};
    float faceAngle = std::numbers::pi_v<float> / 2;
    int faceDir = 0;  ///< 0 up, 1 right, 2 down, 3 left.
    int toolDir = 0;  ///< The facing when the action began.
    int frameIndex = 0;
    int targetCol = 0;
    int targetRow = 0;
    Vec2 targetPos;
    Vec2 standPos;  ///< Where a tool is used from, or the centre of the tapped cell.
    Vec2 moveTargetPos;
    int moveTargetMapId = 0;
    Vec2 savedPos;      ///< Held while the map-switch screen shows.
    Vec2 lastCheckPos;  ///< Last reported to the server.
    float serverMoveTimer = 0;
    bool moveReportPending = false;
    bool waitingForReply = false;
    float coolDown = 0;  ///< No item is used while this is above 0.

    Ref<Sprite> compassSprite;
    Ref<Sprite> partyIconSprite;

    std::atomic<bool> pathJobRunning = false;
    RouteRecord routeRecord;
    Callback guideArrivalCallback;  ///< Run once, when an automatic walk arrives.

    std::vector<Ref<Animal>> followAnimals;
    std::vector<Ref<PetObj>> followPets;
    int maxFollowAnimals = 3;
    int maxFollowPets = 3;
    /// The farm animal that the knock-out is aimed at, or -1.
    int knockAnimalId = -1;

    std::map<int, FishInfo> fishInfoMap;
    std::int64_t fishBiteTime = 0;
    int fishItemId = 0;
    int fishingId = 0;
    bool fishBiteShown = false;
    bool fishSuccess = false;

private:
    /// What an action needs of its item, whose stack may be used up or rebuilt before the hit.
    struct ActionItem {
        int slot = 0;
        int itemId = 0;
        ItemType type{};
        std::vector<int> values;

        int value(std::size_t index) const { return index < values.size() ? values[index] : 0; }
    };

    /// An action that looks for its own cell.
    struct ToolAction {
        ActionAnimation animation{};
        CellPredicate accepts;
        Callback start{};  ///< Runs when the animation begins.
        Callback hit;
        bool instant = false;
        bool skipOwnCell = false;
    };

    /// An automatic walk, as it was asked for.
    struct Route {
        int mapId = 0;
        MapCell cell;
        bool showCompass = false;
        bool exact = false;
        bool noRoadCost = false;
    };

    static constexpr float kCoolDownSeconds = 0.5f;

    struct GuideSearch;
    using Predicate = std::function<bool(const GameMap& map, MapCell cell)>;

    template <std::size_t Count>
    using Frames = std::array<Ref<SpriteFrame>, Count>;
    template <std::size_t Count>
    using FramesByFacing = std::array<Frames<Count>, 4>;

    // The frame (Player.cpp)
    void initCompass();
    void crossOrReport(const MAPBLOCK& block);
    void repeatHeldButtons();
    void objectUpdate();
    bool startTriggeredMovieShow();
    void stepState();
    void updateCompass();
    void fallDownMovieShowCallBack();

    // Drawing (PlayerDrawing.cpp)
    void setDraw();
    bool drawIndicator(const Item* item);
    void drawFollowers(bool walking);

    // Surroundings (PlayerSurroundings.cpp)
    void face1Handle();
    void openMineLock(MapCell cell);
    void pushMineUpdate();
    bool checkAanimalAndNpcCollision();
    /// Whoever covers most of the square in front, unless that is another player.
    Npc* npcInFront() const;

    // Walking (PlayerMovement.cpp)
    void move();
    Vec2 avoidMovers(Vec2 wanted);
    /// `next`, or a step of at most `most` pixels across towards the middle of the lane that leads into an opening.
    Vec2 slideIntoOpening(Vec2 next, float most) const;
    /// Tests the corners that lead in `heading`.
    bool checkMapCollision(Vec2 position, Vec2 heading) const;
    void moveToTarget();
    void steer(Vec2 flow, float frameTime);
    void arrive();
    void moveToTargetAndTool();
    /// Searches the current map for the way to `cell`. False when the avatar's cell has none.
    bool findWayTo(MapCell cell);
    void startSlowWalk(Vec2 goal, Callback onArrival);
    void movieShowOneStepCallback();

    // Followers (PlayerFollowers.cpp)
    /// The animals, then the pets.
    std::vector<AutoMover*> followers() const;
    /// Where in the trail the follower at `place`, from 1, walks.
    int trailIndex(int place) const;
    void leadFollowers();
    /// Puts the follower on the current map, at its place in the trail.
    void lineUp(Animal& animal);
    void lineUp(PetObj& pet);

    // Searches on the path thread (PlayerRoutes.cpp)
    bool startRoute(const Route& route, std::function<void(bool found)> then);
    /// Gives the search for `route`, which any thread may run.
    std::function<bool()> prepareSearch(const Route& route);
    bool followRoute(const Route& route, bool found);
    void repath();
    void startPathJob(std::function<bool()> search, std::function<void(bool found)> outcome);
    void applyPathOutcome();
    void giveUpRoute();

    // Target finders (PlayerFinders.cpp)
    void findBesideFreeCell(Predicate accepts);
    void genericAutoFindTargetBlock(const std::shared_ptr<GuideSearch>& search);
    bool findBlockWholeMap(const GameMap& map, MapCell centre, const Predicate& accepts);
    void guideTo(int mapId, MapCell faced, MapCell stand);
    void awaitGuideArrival();

    // The frame of an action (PlayerActions.cpp)
    void genericAction(const Item& item, ToolAction action);
    bool findBlock(int col, int row, const CellPredicate& accepts, bool skipOwnCell);
    /// Acts at once on the cell in front, and walks up to any other.
    void approachTarget(MapCell front);
    void setActionStartTarget(ActionAnimation animation);
    void updateToolDirection(bool step);
    void testInstanctAction();
    /// Plays the animation on the spot, with `hit` at its moment.
    void playAction(Callback hit);
    void beginTimedAction();
    void stepTimedAction();
    void runHit();
    void finishInterruptedAction();
    void spendStamina(bool byCount);
    void removeActionIcon();
    void setActionItem(const Item& item);
    /// The stack that `item` was copied from, while that is still in its slot.
    static Item* stackOf(const ActionItem& item);
    static void useUp(const ActionItem& item);
    MapCell target() const { return {targetCol, targetRow}; }
    void reportPosition() const;
    /// Reports the position, and the use of the action's item on `cell`.
    void sendUse(MapCell cell) const;

    // The context action (PlayerContextAction.cpp)
    bool openCounter();
    bool takeDownWallDecor();
    bool tendAnimals();
    bool useTargetCell();
    bool offerLockedArea();
    void harvestNearest();
    void showHarvestIcon();
    void retrieve(void (Player::*hit)());

    // Hits
    void harvestCallback();
    void hoeCallback();
    void refillCallback();
    void waterPattern(int water, WaterTileMode mode);
    void sowPattern();
    void finishSowing();
    /// Holds the target's end back until the hit, and tells the server.
    void announceBlow();
    void refuseBlow(const std::string& why, Color color);
    void startMining();
    void fertilizeCallback();
    void shovelCallback();
    void finishPlacing();
    void putOnFurniture(const Item& item, ActionAnimation animation, CellPredicate accepts, void (Player::*hit)());
    void putRoadCallback();
    void putCarpetCallback();
    void placeWallDecorCallback();
    void putClothesCallback();
    void putArtifactCallback();
    void putTableItemCallback();
    void cageThrowCallback();
    void huntingtrapThrowCallback();
    /// Takes one throw's bait off the item in hand. False when the item has left its slot.
    bool spendBait();
    void throwAway();
    void cageRetrieveCallback();
    void huntingtrapRetrieveCallback();
    void knockAnimalCallback();
    void cancelFishing();
    void fishcastCallback();
    void fishing(float dt);
    void fishFinishCallback();
    /// The bar has ended; the reel-in that follows lands the fish or lets it go.
    void endFishBar(bool caught);

    std::array<FramesByFacing<4>, 16> actionFrameTable_;
    Frames<4> idleFrames_;
    Frames<4> liftIdleFrames_;
    FramesByFacing<8> runFrames_;
    FramesByFacing<8> liftRunFrames_;
    FramesByFacing<8> walkFrames_;
    Frames<4> lieFrames_;
    Frames<8> lieEyeFrames_;
    Ref<Sprite> liftSprite_;
    int liftedItemId_ = 0;
    Ref<Sprite> actionIcon_;

    float frameDelta_ = 0;
    float stateTimer_ = 0;
    float speed_ = 0;
    float compassAngle_ = 0;
    float pushTimer_ = 0;
    bool exactArrival_ = false;
    bool slowMove_ = false;
    FaceCells facePositions_;
    std::array<Vec2, kMoveBufferSize> moveBuffer_;
    int moveBufferIndex_ = 0;
    Callback arrivalCallback_;
    Callback fallDownCallback_;

    std::optional<ActionItem> actionItem_;
    std::optional<ActionItem> placingItem_;  ///< The building or wall whose placing the server has yet to confirm.
    ActionAnimation actionAnimation_{};
    Callback actionStartCallback_;
    Callback actionCallback_;
    Weak<GameMap> announcedMap_;  ///< Where a start step has run whose hit is still to come.
    bool instantAction_ = false;
    bool hitDone_ = false;
    bool noStaminaHit_ = false;
    int hoeCount_ = 0;
    int waterCount_ = 0;

    std::map<std::string, std::vector<Subscription>> eventListeners_;
    std::vector<MovieShowTriggerInfo> movieShowTriggerInfos_;
    std::vector<int> monthCardRewardVtr_;

    std::function<void(bool found)> pathOutcome_;
    bool pathFound_ = false;  ///< The path thread's, until it clears `pathJobRunning`.
    std::jthread pathThread_;
};

}  // namespace kyv
