#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ItemType.h"
#include "world/MapBlock.h"
#include "world/objects/MapObject.h"
#include "world/paths/Flow.h"

namespace kyv {

class PathSearch;

/// A character that walks by itself: it idles, wanders near its home cell, follows its own flow field, travels to
/// where the server says and plays tool animations. Its figure is either sprite frames or a skeleton.
///
/// `update` runs on a worker. Wander targets are found on the searches' threads and handed back on the main thread.
class AutoMover : public MapObject {
public:
    enum class MoverState {
        Idle = 0,
        ChooseTarget = 1,
        Walk = 2,
        Fumo = 3,  ///< Being petted.
        WalkToBuilding = 4,
        Travel = 5,
        Animation = 6,
        None = 7,
        Wait = 8,  ///< For a search.
        Lie = 9,
    };
    template <std::size_t Count>
    using FramesByFacing = std::array<std::array<Ref<SpriteFrame>, Count>, 4>;

    static constexpr int kIdleFrames = 1024;
    static constexpr int kPatienceFrames = 60;

    AutoMover();
    ~AutoMover() override;

    virtual int getPathfindingId() const = 0;
    const AutoMover* asMover() const override { return this; }

    void update(float dt) override;
    /// Always updates the depth too.
    void setPos(Vec2 position, bool updateZ) override;
    void setParentMap(GameMap* map) override;
    void destroy() override;

    /// The area that `collisionRect` shares with a rectangle that it meets.
    float getCollisionArea(const Rect& other) const;

    virtual void setNpcFrames(const std::string& prefix, int id);
    virtual void setCardFrames(int id);
    /// Without a direction the mover keeps its facing, here and below.
    void setStopFrame(std::optional<Direction> direction = {});
    void setMovingFrame(std::optional<Direction> direction, int frameIndex);

    void moveToDest(Vec2 point);
    /// Ends a travel where the mover stands, as an arrival does: an action that waits for it starts.
    void endTravel();
    void playAnimation(std::optional<Direction> direction, ActionAnimation action);
    void moveAndPlayAnimation(Vec2 point, std::optional<Direction> direction, ActionAnimation action);
    void cancelAnimation();
    void setMoverState(MoverState state);
    /// One step of the one-shot action.
    void animation();
    void showTalkFrame(const std::vector<std::string>& lines);
    /// Loops the skeleton's animation for standing (`Idle`) or walking (`Walk`).
    void dealSpineAction(MoverState state, Direction direction);

    /// Ends the mover's search, if one runs, and waits for its thread. Not while holding a map's lock.
    void stopSearch();
    /// How many movers' searches have been asked for and have not ended.
    static int searchesRunning();

    Vec2 moveDir{0, 1};
    Direction facing = Direction::Down;
    Direction frameFacing = Direction::Up;
    Rect collisionRect;  ///< Other objects read it only as their map has published it.
    MapCell homeCell;
    MoverState moverState = MoverState::Idle;
    bool wanderEnabled = false;
    int wanderRadius = 0;
    int idleCountdown = kIdleFrames;
    bool halted = false;
    int cardId = 0;
    Ref<Sprite> taskTip;  ///< The mission mark over an NPC's head.

protected:
    /// The step of `WalkToBuilding`.
    virtual void moveToNPCBuild();
    /// What the mover may say when the avatar comes near; null for one that never talks.
    virtual const std::vector<std::string>* idleTalkLines() const { return nullptr; }
    /// The seconds after which a wander is given up.
    virtual float wanderTimeLimit() const { return 10000; }
    /// Another player's avatar, which travels rather than walks.
    virtual bool isOtherPlayer() const { return false; }

    /// The step of `Walk`.
    void move();
    /// Whether the way just ahead is free of the avatar and of other movers.
    bool tryMove() const;
    /// The step of `ChooseTarget`: waits while a search looks for a cell to wander to.
    void randomPos();
    /// Runs `search` on a search thread, then on the main thread whatever it returns. `search` must not touch the
    /// mover, and should return soon once the flag that it is given is set.
    void startSearch(std::function<std::function<void()>(const std::atomic<bool>& stopped)> search);

    void faceAlongMoveDir();
    void takeCellFromPosition();
    void centreCollisionRect();
    void showStanding();
    void showWalking(float framesPerSecond);
    /// Shows the talk bubble once as the avatar comes near.
    void checkTalk();
    /// Makes every standing and walking frame transparent, for a figure that is a skeleton.
    void useTransparentFrames();
    void setSpineRes() override;

    void showFigure(SpriteFrame* figure);

    std::array<Ref<SpriteFrame>, 4> stopFrames_;
    std::array<Ref<SpriteFrame>, 4> lieFrames_;
    FramesByFacing<8> walkFrames_;
    FramesByFacing<8> fumoFrames_;
    float frameDt_ = 0;
    float walkBudget_ = 0;
    int blockedWait_ = 0;

private:
    enum class SpineAction { Idle, Move, Fumo, MovingFrame };
    struct PendingAction {
        std::optional<Direction> direction;
        ActionAnimation action;
    };

    void idle();
    void bePetted();
    void travel();
    void startAction(std::optional<Direction> direction, ActionAnimation action);
    void loopSpine(SpineAction action, Direction direction);
    void startWanderSearch();
    void cancelSearch();
    std::vector<FramesByFacing<4>> actionFrames_;  ///< By `ActionAnimation`; empty unless the figure is a card's.
    ActionAnimation currentAction_ = ActionAnimation::Axe;
    int fumoCountdown_ = 0;
    bool directTravel_ = false;
    Vec2 destination_;
    std::optional<PendingAction> pendingAction_;
    std::optional<Vec2> pendingMove_;
    bool talkShown_ = false;
    SpineAction spineAction_ = SpineAction::Idle;
    Direction spineFacing_ = Direction::Left;
    std::unique_ptr<PathSearch> search_;
    FlowMemo flowMemo_;
};

}  // namespace kyv
