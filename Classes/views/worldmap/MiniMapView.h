#pragma once

#include <functional>
#include <map>
#include <optional>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/BaseView.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace kyv {

class Building;
class GameMap;
class Minimap;
class Npc;
struct MapUnlockEntry;

/// The world map: the town's ten outdoor maps side by side, with what stands on them, to scroll, zoom and tap.
/// Points are those of the unzoomed container, where a cell is 16 wide. Main thread.
class MiniMapView : public BaseView {
public:
    static Ref<MiniMapView> create();
    void update(float dt) override;

    /// Where a position on a map lies. Nothing for a map that is not shown.
    std::optional<Vec2> pointOf(int mapId, Vec2 position) const;
    Node& container() const { return *mapContainer_; }
    void scrollBothToCenter(Vec2 point);
    /// Takes an area's clouds away, if it has any.
    void deletLockMask(int areaId);

    // For the guide that teaches teleporting.
    void scrollToTpGuidePos() { scrollBothToCenter(tpGuidePoint_); }
    Weak<Node> tpGuideIcon;
    /// Runs once, when the next circle is tapped.
    std::function<void()> tpGuideCallback;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// A pin with a portrait over it. The two lie in different layers, so that portraits are above all pins.
    struct Marker {
        Ref<Node> pin;
        Ref<Node> portrait;
        float portraitShift = 0;

        void moveTo(Vec2 point) const;
    };

    // MiniMapView.cpp
    void showGuideMask();
    void createLayers();
    void zoomBy(int steps);
    float zoom() const { return static_cast<float>(zoomTenths_) / 10; }
    void cullLayers();

    // MiniMapViewMarkers.cpp
    void placePlayer();
    void createPlayerUI(int mapId, Vec2 position);
    void generateByBuild();
    /// Its name label, if the building has one.
    ui::Text* markBuilding(const GameMap& map, Building& building);
    std::optional<Marker> createNpcUI(int mapId, Vec2 position, int npcId);
    Marker addMarker(std::string_view pin, std::string_view portrait, int order);
    void createTpTips(int mapId, Building& circle, Vec2 point);
    void generateNpcList();
    void markTraps();
    void followMovers();

    // MiniMapViewClouds.cpp
    void generateLockArea();
    void createCloud(const MapUnlockEntry& area, Vec2 corner, bool isNext);

    // MiniMapViewTaps.cpp
    void onMapTouch(const Touch& touch);
    void clickHandle(Vec2 point);
    void tapCell(const GameMap& map, int col, int row, Vec2 feedbackPoint);
    void showFeedback(Weak<Node>& image, std::string_view picture, Vec2 point);
    void showClickErrorImg(Vec2 point);
    void showTargetPosImg(Vec2 point);
    void tp(int mapId, Building& circle);

    struct MapLayer {
        Ref<Node> node;
        Rect box;
    };

    Ref<ui::ScrollView> scroll_;
    Ref<Node> mapContainer_;
    Ref<Node> nameLayer_;
    Ref<Node> markerLayer_;
    Ref<Node> avatarLayer_;
    std::map<int, MapLayer> mapLayers_;
    int zoomTenths_ = 10;

    std::optional<Marker> playerMarker_;
    std::vector<std::pair<Weak<Npc>, Marker>> npcMarkers_;
    Vec2 focusPoint_{50, 70};
    /// The building whose interior the player is in.
    Weak<Building> playerBuilding_;
    std::map<int, Ref<Node>> cloudNodes_;

    std::int64_t tapStart_ = 0;
    bool tapValid_ = true;
    Weak<Node> errorImage_;
    Weak<Node> targetImage_;
    Vec2 tpGuidePoint_;
};

}  // namespace kyv
