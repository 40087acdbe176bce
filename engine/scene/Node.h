#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Action.h"

namespace engine {

class Canvas;
class TouchRouter;
struct Touch;

/// When a node's frame step runs.
enum class Stepping { InScene, Always };

/// An element of the scene graph. y points up, and children are placed from the parent's lower-left corner.
/// Main thread, except that a worker may set a node's transform, z, local order, visibility, frame, colour and
/// opacity while others do the same to its siblings.
class Node : public Object {
public:
    static constexpr int kNoTag = -1;
    static constexpr unsigned kDefaultCameraMask = 1;

    Node();
    ~Node() override;

    // Place and shape

    Vec2 position() const { return normalized_ && parent_ ? parent_->size().at(position_) : position_; }
    float x() const { return position().x; }
    float y() const { return position().y; }
    void setPosition(Vec2 position) {
        position_ = position;
        normalized_ = false;
    }
    void setX(float x) { setPosition({x, y()}); }
    void setY(float y) { setPosition({x(), y}); }
    /// A position in fractions of the parent's size, which follows that size until `setPosition`.
    void setNormalizedPosition(Vec2 fraction) {
        position_ = fraction;
        normalized_ = true;
    }
    /// Depth, from -65536 (nearest) to 65536. It adds up through parents and never moves or scales anything.
    float z() const { return z_; }
    void setZ(float z) { z_ = z; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor) { anchor_ = anchor; }
    Size size() const {
        if (layoutPending_) {
            runLayout();
        }
        return size_;
    }
    virtual void setSize(Size size) { size_ = size; }
    Vec2 scale() const { return scale_; }
    void setScale(float scale) { scale_ = {scale, scale}; }
    void setScale(Vec2 scale) { scale_ = scale; }
    void setScaleX(float scale) { scale_.x = scale; }
    void setScaleY(float scale) { scale_.y = scale; }
    /// Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        turned_ = rotation_ != 0 || skew_ != Vec2{};
    }
    /// Degrees.
    Vec2 skew() const { return skew_; }
    void setSkew(Vec2 degrees) {
        skew_ = degrees;
        turned_ = rotation_ != 0 || skew_ != Vec2{};
    }

    Affine transformToParent() const {
        // Inline for the nodes that are neither rotated nor skewed, which are most: drawing asks it of every node each
        // frame, and a result returned through memory stalled the caller's reading of it.
        if (turned_) {
            return turnedTransformToParent();
        }
        const Vec2 origin = uprightOrigin();
        return {scale_.x, 0, 0, scale_.y, origin.x, origin.y};
    }
    Affine transformToWorld() const;
    Vec2 toWorld(Vec2 local) const { return transformToWorld().apply(local); }
    Vec2 toLocal(Vec2 world) const { return transformToWorld().inverse().apply(world); }
    /// The upright box around the node, in its parent's space.
    virtual Rect boundingBox() const { return transformToParent().apply(Rect{{}, size()}); }
    Rect worldBox() const { return transformToWorld().apply(Rect{{}, size()}); }

    // Look

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// In the running scene, and neither it nor an ancestor hidden.
    bool isShowing() const;
    /// The tint; its alpha is not used.
    Color color() const { return tint_.withAlpha(255); }
    virtual void setColor(Color color) { tint_ = color.withAlpha(tint_.a); }
    /// 0 to 255.
    int opacity() const { return tint_.a; }
    virtual void setOpacity(int opacity) { tint_ = tint_.withAlpha(opacity); }
    /// Whether colour and opacity pass down to the children: so for widgets and for the nodes of scene files.
    void setTintsChildren(bool tints) { tintsChildren_ = tints; }
    unsigned cameraMask() const { return cameraMask_; }
    /// Children added later do not inherit the mask.
    void setCameraMask(unsigned mask, bool withChildren = true);
    /// The order among siblings; negative orders draw before the parent.
    int localOrder() const { return localOrder_; }
    void setLocalOrder(int order);
    /// Sorts this node's own drawing and touches within its camera, ahead of the tree's order.
    float globalOrder() const { return globalOrder_; }
    void setGlobalOrder(float order) { globalOrder_ = order; }

    // Identity

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::any userData;

    // Tree

    Node* parent() const { return parent_; }
    /// The child keeps its local order. One that has another parent is taken from it, without clean-up.
    void addChild(Node* child);
    void addChild(Node* child, int localOrder);
    /// Makes a `T`, adds it and returns it.
    template <class T, class... Args>
    T& add(Args&&... args) {
        const Ref<T> child = make<T>(std::forward<Args>(args)...);
        addChild(child);
        return *child;
    }
    /// In drawing order. Copy the list before a loop that adds or removes.
    const std::vector<Ref<Node>>& children() const;
    /// The oldest direct child of that name or tag, or null.
    Node* childByName(std::string_view name) const;
    Node* childByTag(int tag) const;
    template <class T>
    T* childByName(std::string_view name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    template <class T>
    T* childByTag(int tag) const {
        return dynamic_cast<T*>(childByTag(tag));
    }
    /// The first descendant of that name, depth first, or null.
    Node* findDescendant(std::string_view name) const;
    /// Clean-up cancels the actions, frame steps and scheduled calls of the node and all below it.
    void removeFromParent(bool cleanUp = true);
    void removeChild(Node* child, bool cleanUp = true);
    void removeChildByName(std::string_view name, bool cleanUp = true);
    void removeChildByTag(int tag, bool cleanUp = true);
    void removeAllChildren(bool cleanUp = true);
    /// Whether the node is part of the running scene.
    bool isInScene() const { return inScene_; }

    // Time. All of it pauses while the node is outside the running scene, and ends with the node.

    /// The frame step. It is called once `scheduleUpdate` has been, or by whoever drives the node by hand.
    virtual void update(float /*dt*/) {}
    void scheduleUpdate(Stepping stepping = Stepping::InScene);
    void unscheduleUpdate();
    /// A repeating call that is given the time since its last. A key in use is replaced; the empty key replaces
    /// nothing.
    void schedule(std::string_view key, float interval, std::function<void(float)> call);
    void scheduleOnce(std::string_view key, float delay, std::function<void()> call);
    void unschedule(std::string_view key);
    void runAction(Action action, int tag = kNoTag);
    void stopAction(int tag);
    void stopAllActions();
    /// With a tag, only actions that were run with it count.
    bool hasActions(std::optional<int> tag = std::nullopt) const;

    // Touch. For hit-testing and swallowing see `ui::Widget`.

    /// A plain listener: it hears every finger that nothing above has swallowed, wherever it lands.
    void setTouchListener(std::function<void(const Touch&)> listener);

protected:
    /// Draws the node itself, in its own space. The canvas applies transform, z, colour and opacity.
    virtual void draw(Canvas& /*canvas*/) {}
    /// Called after the node has joined the running scene, and before it leaves.
    virtual void onEnter() {}
    virtual void onExit() {}
    /// Has `layOut` called before the size is next read or the node is next drawn.
    void requestLayout() { layoutPending_ = true; }
    virtual void layOut() {}
    /// Makes the position that of the lower-left corner, whatever the anchor, which still centres scale and rotation.
    void placeByCorner() { placedByCorner_ = true; }
    /// Where children are added, found and removed: a scroll view answers with its inner container.
    virtual Node& childHolder() { return *this; }
    /// Adds a child to this very node, whatever `childHolder` says.
    void attach(Node& child);
    /// Called when a direct child has come or gone.
    virtual void childrenChanged() {}
    /// Called before the node and its children are drawn. Returns whether it has set a clip on the canvas.
    virtual bool beginClip(Canvas& /*canvas*/) { return false; }

private:
    friend class Canvas;
    friend class Stage;
    friend class TouchRouter;
    struct Extras;

    Extras& extras();
    Node& holder() const { return const_cast<Node*>(this)->childHolder(); }
    const std::vector<Ref<Node>>& ownChildren() const;
    void runLayout() const;
    /// `transformToParent` for a node that is rotated or skewed.
    Affine turnedTransformToParent() const;
    /// Where a node that is neither rotated nor skewed puts its lower-left corner in its parent's space.
    Vec2 uprightOrigin() const {
        const Vec2 pivot = size().at(anchor_);
        return position() + (placedByCorner_ ? pivot : Vec2{}) - Vec2{scale_.x * pivot.x, scale_.y * pivot.y};
    }
    void enterScene();
    void exitScene();
    void cancelEverything();

    Vec2 position_;
    Vec2 anchor_;
    Vec2 scale_{1, 1};
    Vec2 skew_;
    Size size_;
    float rotation_ = 0;
    float z_ = 0;
    float globalOrder_ = 0;
    Color tint_;
    unsigned cameraMask_ = kDefaultCameraMask;
    int localOrder_ = 0;
    bool visible_ = true;
    /// Rotated or skewed: kept by the setters, since drawing asks it of every node.
    bool turned_ = false;
    bool normalized_ = false;
    bool placedByCorner_ = false;
    bool tintsChildren_ = false;
    bool inScene_ = false;
    mutable bool layoutPending_ = false;
    mutable bool outOfOrder_ = false;
    mutable std::atomic<bool> childrenOutOfOrder_ = false;
    mutable std::vector<Ref<Node>> children_;

    Node* parent_ = nullptr;
    std::uint64_t arrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    std::unique_ptr<Extras> extras_;
};

}  // namespace engine
