#pragma once

#include <bitset>
#include <map>
#include <set>

#include "engine/ui/ScrollView.h"

namespace engine {

/// Queues input and hands it to nodes and listeners once a tick. Internal to the engine.
class TouchRouter {
public:
    static TouchRouter& get();

    void deliverQueued();
    /// Forgets what is queued and the fingers that are down.
    void clear();

    void touch(int id, TouchPhase phase, Vec2 position);
    void wheel(Vec2 position, float notches);
    void key(Key key, bool down);

    std::vector<std::function<void()>> queued;
    Signal<Key, bool> keys;
    Signal<const Touch&> releases;

private:
    struct Finger {
        Touch touch;
        /// Topmost first: the widgets that were hit, and the nodes with a plain listener.
        std::vector<Weak<Node>> followers;
        /// Innermost first: the scroll views that may turn the touch into a drag of their own.
        std::vector<Weak<ui::ScrollView>> scrollViews;
    };

    static void collect(Node& node, std::vector<Node*>& found);
    static std::vector<Node*> touchableNodes();
    static void tell(Node& node, const Touch& touch);
    bool isFollowingAFinger(const Node& node) const;
    void begin(int id, Vec2 position);
    void offerToScrollViews(Finger& finger);
    void end(int id, TouchPhase phase, Vec2 position);

    std::map<int, Finger> fingers_;
    std::set<int> fingersDownThisTick_;
    /// The input just delivered, and all behind it, waits for the next tick.
    bool liftPutOff_ = false;
    std::bitset<256> keysDown_;
    std::bitset<256> keysDownThisTick_;
    std::bitset<256> releasesPutOff_;
};

}  // namespace engine
