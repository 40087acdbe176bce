#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "foundation/Common.h"
#include "foundation/Tiles.h"
#include "world/map/CullingSlot.h"

namespace engine {
class Json;
class Skeleton;
}  // namespace engine

namespace kyv {

class AutoMover;
class GameMap;

/// Anything that stands on a map: a sprite with a cell, a position in map pixels (y downwards), a rectangle for
/// culling and, while it is in view, perhaps a skeleton that stands in for the sprite.
///
/// Main thread, except the `update` of objects in the game's update set. That runs on a worker, changes only the object
/// and its own nodes, and hands everything else to `afterPass`.
class MapObject : public Sprite {
public:
    /// What asks `setZ` for the default rule.
    static constexpr float kDefaultZ = -65536;
    static constexpr int kDefaultOrder = -1;

    /// What the object's update does while it is out of the scene: something; nothing, in which case the object pass
    /// leaves it out until it is back; or, while `idleUntil` says so, nothing until a time.
    enum class OutOfScene { Updates, Rests, RestsWhenIdle };

    explicit MapObject(OutOfScene outOfScene = OutOfScene::Updates);
    ~MapObject() override;

    /// Null for a null frame.
    static Ref<MapObject> createWithSpriteFrame(SpriteFrame* frame);
    /// Shows the picture for missing pictures when there is no such frame.
    static Ref<MapObject> createWithSpriteFrameName(const std::string& name);

    /// The depth and the drawing order of something whose foot is at map y.
    static constexpr float depthAt(float y) { return 64535 - y; }
    static constexpr int orderAt(float y) { return static_cast<int>(y) + 10; }

    /// Null unless it walks by itself. Each map asks its movers for their footprints every frame.
    virtual const AutoMover* asMover() const { return nullptr; }

    void setId(int id) { objectId = id; }
    int getId() const { return objectId; }
    const Vec2& getPos() const { return mapPos; }
    void addDropItem(int itemId, int amount) { dropItems[itemId] = amount; }

    /// Stores the cell without moving the node.
    virtual void setMapPos(int col, int row);
    virtual void setPos(Vec2 position, bool updateZ);
    using Sprite::setZ;
    virtual void setZ(float z, int order);
    virtual void setParentMap(GameMap* map);
    virtual void updateBoundary();

    /// Attaches the object to its map while it meets the view, and detaches it otherwise. `top` is the smaller y.
    virtual void updateVisible(float left, float right, float top, float bottom);
    /// Takes the object off the map's node as culling does: it comes back with the next `updateVisible`.
    virtual void detach();
    /// Takes it off for good, with its skeleton and whatever else it has put on a map, and ends its updates.
    /// The map's registry is the caller's business.
    virtual void destroy();
    bool isAttached() const { return parent() != nullptr; }
    bool restsOutOfScene() const { return outOfScene_ == OutOfScene::Rests; }
    /// Has the object pass update it again, after a change from outside to what it waits for. Main thread; on a
    /// worker, where an object changes only itself, it is not needed.
    void wake();

    /// Asks for the skeleton `resource` (a path without extension). It is built, and `onLoaded` called, each time the
    /// object comes into view.
    void loadSpine(const std::string& resource, std::function<void()> onLoaded = {});
    void unloadSpine();
    bool hasSpine() const { return spine != nullptr; }
    /// Does nothing while the skeleton is not built.
    void playSpine(const std::string& animation, bool loop);

    /// Drops the object's cell from the map's timed farm list.
    void removeTimer();

    int objectId = 0;
    std::map<int, int> dropItems;
    int mapCol = 0;
    int mapRow = 0;
    Vec2 mapPos;
    float animTimer = 0;
    float boundMinX = 0;  ///< The bounds change only through `setBoundary`.
    float boundMaxX = 0;
    float boundMinY = 0;
    float boundMaxY = 0;
    bool occupied = false;  ///< A card is visiting it, or the server has locked it in place.
    Weak<GameMap> parentMap;
    bool deathPending = false;  ///< The server has reported it destroyed.
    bool waitAction = false;    ///< The avatar's tool is still swinging at it, which holds its end back.
    bool diedByOther = false;   ///< Another player destroyed it, so no mission counts it here.
    bool spineEnabled = false;
    std::string spineRes;
    Ref<Skeleton> spine;  ///< A sibling on the map's node; null while out of view.
    CullingSlot cullingSlot;

protected:
    void draw(Canvas& canvas) override;
    void onEnter() override;
    void onExit() override;

    /// Runs `work` on the main thread once the workers are done, or at once outside their pass. It is dropped if the
    /// object has been destroyed by then.
    void afterPass(std::function<void()> work);
    /// For `RestsWhenIdle`, asked out of the scene only: empty while the update still has work, else when it has
    /// some next (the largest time for never).
    virtual std::optional<std::int64_t> idleUntil() const { return std::nullopt; }
    /// Ends the update of a `RestsWhenIdle` object: it rests once the pass has ended, if it is idle then.
    void restIfIdle();
    /// True once when the server's report of the object's end can be acted on.
    bool takeDeathReport();

    void setBoundary(float minX, float maxX, float minY, float maxY);
    /// The skeleton's box, standing on the object's position.
    void setBoundaryFromSpine();
    bool meetsView(float left, float right, float top, float bottom) const {
        return boundMinX <= right && boundMaxX >= left && boundMinY <= bottom && boundMaxY >= top;
    }

    /// Builds the skeleton and puts it on the map.
    virtual void setSpineRes();
    void dropSpine();
    /// Attaches or detaches the node, and builds or drops its skeleton with it.
    void showInView(bool inView);

    /// Shows a frame from the sprite sheets. Any thread.
    void showFrame(const std::string& name) { setFrame(frames::get(name)); }
    /// Whether the avatar's body at (x, y) touches the collision box of `itemId`, which counts from `origin`. True
    /// for an item without a box.
    static bool touchesCollisionBox(int itemId, Vec2 origin, float x, float y);
    /// From the avatar's position, whichever map it is on.
    float distanceToPlayer() const;
    static bool isPlayerMoving();
    /// 0 without a map.
    int mapId() const;
    Vec2 cellCentre() const;
    /// The lower-left corner of the cell.
    Vec2 cellFoot() const;

    /// How long a plant that the avatar brushes takes to swing there and back.
    static constexpr float kSwaySeconds = 0.3f;
    /// The degrees of that swing at `animTimer`.
    float swayAngle(float amplitude) const;

    /// The object's own stream of chance, so that a run repeats whichever worker steps it. It comes from the map that
    /// the object is put on, each time it is put on another.
    Random random_;

private:
    std::function<void()> onSpineLoaded_;
    bool destroyed_ = false;
    OutOfScene outOfScene_;
};

}  // namespace kyv
