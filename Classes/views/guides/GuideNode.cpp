// The guide node: its set-up, its frame step, the frames, bubbles and texts that it shows, and the words of the step
// lists. The steps themselves are in GuideNodeSteps.cpp and GuideNodeLaterSteps.cpp.
#include "views/guides/GuideNode.h"

#include <array>
#include <cmath>

#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "engine/scene/Action.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/missions/MissionSystem.h"
#include "views/guides/GuideKuang.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/hud/MainView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr std::string_view kBubblePicture = "guide/tishi_suo.png";
constexpr std::string_view kBubbleArrow = "guide/xiaojiantou.png";
constexpr int kBubbleFontSize = 28;
constexpr Vec2 kBubbleTextAt{35, 30};
constexpr float kBubblePadding = 70;
constexpr float kBubbleHeight = 70;
// Over the world a tip floats high in the middle. Where the HUD shows something there (the second row of buttons in
// a narrow window, the strip of guide icons, a new chapter's banner) or the avatar stands there with what it lifts
// over its head, it steps aside along that height, or else a step higher or lower. A screen's title stands in the
// middle of an open screen, and many screens leave the HUD in play around them, so over them the tip floats just
// above every open screen, titles and all, or else just below them, at the window's top or beside them, wherever it
// covers none of the HUD's controls; failing all, at the foot.
constexpr Vec2 kBubbleOverTheWorld{0.5f, 0.8f};
constexpr Vec2 kBubbleUnderAScreen{0.5f, 0.05f};
constexpr float kBubbleGap = 8;
constexpr float kBubbleSweep = 40;
// What the avatar sets down stands a tile beside or below it (a trap with its countdown), and what it shows over its
// head is its own: the tip keeps a tile off its sides and foot and half a tile off its head.
constexpr float kAvatarMargin = kTileSize;
constexpr float kAvatarHeadMargin = kTileSize / 2.f;
constexpr int kRaisedOrder = 9999;
constexpr int kEndedByMission = 999;

/// Guide id → the mission that ends it. Guides 20 and 21 share one.
constexpr std::array<std::pair<int, int>, 14> kEndMissions{{{7, 524},
                                                            {18, 341},
                                                            {9, 328},
                                                            {13, 349},
                                                            {14, 356},
                                                            {17, 340},
                                                            {20, 378},
                                                            {21, 378},
                                                            {22, 379},
                                                            {30, 368},
                                                            {32, 147},
                                                            {37, 412},
                                                            {39, 441},
                                                            {41, 444}}};

struct Bubble {
    ui::Image* frame = nullptr;
    PLabel* label = nullptr;
};

/// The nine-slice bubble with its black text, sized to the text.
Bubble makeBubble(Node& parent, const std::string& text) {
    Bubble bubble;
    bubble.frame = &parent.add<ui::Image>(kBubblePicture);
    const Ref<PLabel> label = PLabel::createWithTTF(text, std::string(kGameFont), kBubbleFontSize);
    label->setTextColor(kBlack);
    label->setAnchor({0, 0});
    label->setPosition(kBubbleTextAt);
    bubble.frame->setSize({label->size().width + kBubblePadding, kBubbleHeight});
    bubble.frame->addChild(label);
    bubble.label = label.get();
    return bubble;
}

/// Where a child lies in the world, from its parent's place there: what `worldBox` gives, without climbing to the
/// root again for each node of a walk.
Affine placeOf(const Node& child, const Node& parent, const Affine& parentPlace) {
    return child.parent() == &parent ? parentPlace * child.transformToParent() : child.transformToWorld();
}

/// What the node's descendants show inside the window, the node lying at `place`. What covers the window in width
/// or height (a veil, a layer that takes the taps beside a screen) and what a list scrolls out of its view do not
/// count.
void collectShownParts(const Node& node, const Affine& place, const Rect& window, std::vector<Rect>& parts) {
    for (const Ref<Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const Affine childPlace = placeOf(*child, node, place);
        const Rect part = childPlace.apply(Rect{{}, child->size()});
        if (!part.empty() && part.width < window.width && part.height < window.height && part.intersects(window)) {
            parts.push_back(part);
        }
        if (!dynamic_cast<const ui::ScrollView*>(child.get())) {
            collectShownParts(*child, childPlace, window, parts);
        }
    }
}

/// The boxes of the HUD's controls that take touches, the quick bag among them, the node lying at `place`. One that
/// a part of the screens already covers is out of play while they are open.
void collectHudControls(const Node& node, const Affine& place, const Size& window, const std::vector<Rect>& screen,
                        std::vector<Rect>& controls) {
    for (const Ref<Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* control = dynamic_cast<const ui::Widget*>(child.get());
        const Affine childPlace = placeOf(*child, node, place);
        const Rect shown = childPlace.apply(Rect{{}, child->size()});
        if (control && control->isTouchEnabled() && !shown.empty() && shown.width < window.width &&
            shown.height < window.height &&
            std::ranges::none_of(screen, [&](const Rect& part) { return part.intersects(shown); })) {
            controls.push_back(shown);
        }
        if (!dynamic_cast<const ui::ScrollView*>(child.get())) {
            collectHudControls(*child, childPlace, window, screen, controls);
        }
    }
}

/// What a node draws, in its own space: a sprite its picture without the picture's empty border.
Rect drawnBox(const Node& node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && sprite->frame()) {
        return sprite->frame()->trimmedBox(node.size());
    }
    return {{}, node.size()};
}

/// What the node's descendants draw inside the window, the node lying at `place`: pictures, texts and the controls
/// that take touches, but not the bare holders around them, nor what covers the window in width or height. What a
/// list holds counts where the list shows it, `clip`, and the list's own box does not.
void collectDrawnParts(const Node& node, const Affine& place, const Rect& window, const Rect& clip,
                       std::vector<Rect>& parts) {
    for (const Ref<Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const Affine childPlace = placeOf(*child, node, place);
        const Rect box = childPlace.apply(drawnBox(*child));
        const auto* list = dynamic_cast<const ui::ScrollView*>(child.get());
        bool draws = false;
        if (const auto* widget = dynamic_cast<const ui::Widget*>(child.get())) {
            draws = !dynamic_cast<const ui::Layout*>(widget) || (widget->isTouchEnabled() && !list);
        } else if (const auto* sprite = dynamic_cast<const Sprite*>(child.get())) {
            draws = sprite->frame() || dynamic_cast<const PLabel*>(sprite);
        }
        if (const Rect shown = box.intersection(clip);
            draws && !shown.empty() && box.width < window.width && box.height < window.height) {
            parts.push_back(shown);
        }
        collectDrawnParts(*child, childPlace, window, list ? box.intersection(clip) : clip, parts);
    }
}

/// Where the avatar stands on the screen, with what shows over its head and the ground that it acts on around it.
/// Empty while it is not on show.
Rect avatarOnScreen() {
    const Player* avatar = Player::instance;
    const MainGame* game = MainGame::instance;
    if (!avatar || !game || !game->worldCamera || !avatar->isShowing()) {
        return {};
    }
    Rect figure = drawnBox(*avatar);
    for (const Ref<Node>& child : avatar->children()) {
        if (const Rect shown = child->transformToParent().apply(drawnBox(*child));
            child->isVisible() && !shown.empty()) {
            figure = figure.empty() ? shown : figure.united(shown);
        }
    }
    if (figure.empty()) {
        return {};
    }
    const Rect ground{figure.x - kAvatarMargin, figure.y - kAvatarMargin, figure.width + 2 * kAvatarMargin,
                      figure.height + kAvatarMargin + kAvatarHeadMargin};
    return (game->worldCamera->transformToWorld().inverse() * avatar->transformToWorld()).apply(ground);
}

/// Where the pets of the current map that show stand on the screen: one that comes out of its house, or wanders under
/// a tip over the world, moves it.
void collectPetsOnScreen(std::vector<Rect>& pets) {
    const GameMap* map = GameHooks::instance ? GameHooks::instance->currentMap.get() : nullptr;
    const Camera* camera = MainGame::instance ? MainGame::instance->worldCamera.get() : nullptr;
    if (!map || !camera) {
        return;
    }
    const Affine toScreen = camera->transformToWorld().inverse();
    for (const auto& [id, pet] : map->objectsOf(MapObjectKind::Pet)) {
        // A pet is drawn by its skeleton, which stands beside it on the map, or else by its own picture.
        const Skeleton* figure = pet ? pet->spine.get() : nullptr;
        if (figure && figure->isShowing()) {
            pets.push_back((toScreen * figure->transformToWorld()).apply(figure->bounds()));
        } else if (pet && pet->isShowing() && !drawnBox(*pet).empty()) {
            pets.push_back((toScreen * pet->transformToWorld()).apply(drawnBox(*pet)));
        }
    }
}

/// Whether screens show that a tip said now speaks of: any but a loading screen, behind which the world is made.
bool showsScreensToSpeakOf(const UIViewMgr& views) {
    if (views.getUiCounts() == 0) {
        return false;
    }
    return std::ranges::none_of(std::array{UINAME::Loading, UINAME::LoadingSwitch}, [&](UINAME loading) {
        const Node* view = views.getView(loading);
        return view && view->isVisible();
    });
}

/// The holder of a frame, sized to the target and laid into it, with the guide frame centred in it.
Ref<Node> makeHolder(Node& target, Size size, Vec2 normalizedPosition) {
    Ref<Node> holder = make<Node>();
    holder->setSize(size);
    holder->setAnchor(kCenter);
    holder->setNormalizedPosition(normalizedPosition);
    target.addChild(holder);
    if (const Ref<GuideKuang> frame = GuideKuang::create(size)) {
        frame->setAnchor(kCenter);
        frame->setNormalizedPosition(kCenter);
        holder->addChild(frame);
    }
    return holder;
}

/// Puts the bubble and its arrow beside a holder of `holder` size. `second` is the second frame's placing, which
/// differs below the target and leaves everything where it was made on the left.
void placeBubble(Node& frameParent, Size holder, GuideNode::ArrowDir dir, const std::string& text, bool second) {
    const Bubble bubble = makeBubble(frameParent, text);
    auto& arrow = bubble.frame->add<Sprite>(kBubbleArrow);
    arrow.setAnchor({0.5f, 1.0f});
    const Size size = bubble.frame->size();
    const float hw = holder.width;
    const float hh = holder.height;
    switch (dir) {
        case GuideNode::ArrowDir::Left:
            if (!second) {
                bubble.frame->setAnchor({1.0f, 0.5f});
                bubble.frame->setPosition({-7 - hw / 2, 0});
                arrow.setPosition({size.width - 7, size.height / 2});
                arrow.setRotation(-90);
            }
            break;
        case GuideNode::ArrowDir::Right:
            bubble.frame->setAnchor({0.0f, 0.5f});
            bubble.frame->setPosition({hw / 2 + 10, 0});
            arrow.setPosition({7, size.height / 2});
            arrow.setRotation(90);
            break;
        case GuideNode::ArrowDir::Above:
            bubble.frame->setAnchor({0.5f, 0.0f});
            bubble.frame->setPosition({0, hh / 2});
            arrow.setPosition({size.width / 2, 12});
            break;
        case GuideNode::ArrowDir::Below:
            bubble.frame->setAnchor(second ? Vec2{0.5f, 0.0f} : kCenter);
            bubble.frame->setPosition({0, -hh});
            arrow.setPosition({size.width / 2, 66});
            arrow.setRotation(180);
            break;
        case GuideNode::ArrowDir::None: bubble.frame->setVisible(false); break;
    }
}

/// The guide frame inside a holder, whose origin is the middle of the framed area.
Node& frameOf(Node& holder) {
    for (const Ref<Node>& child : holder.children()) {
        if (dynamic_cast<GuideKuang*>(child.get())) {
            return *child;
        }
    }
    return holder;
}

void dropFrame(Ref<Node>& frame) {
    if (frame) {
        frame->removeFromParent();
        frame.reset();
    }
}

}  // namespace

GuideNode::GuideNode(int guideId, int step) : guideId(guideId), step(step) {}

GuideNode::~GuideNode() {
    unscheduleUpdate();
    if (Node* bubble = textBubble.get()) {
        bubble->removeFromParent();
    }
}

Ref<GuideNode> GuideNode::create(int guideId, int step) {
    Ref<GuideNode> node = make<GuideNode>(guideId, step);
    node->initUI();
    return node;
}

void GuideNode::initUI() {
    endMissionTable.reserve(kEndMissions.size());
    for (const auto& [guide, mission] : kEndMissions) {
        endMissionTable.emplace(guide, mission);
    }
    GuideSystemController::getInstance()->addGuideNode(guideId, this);
    scheduleUpdate();
}

void GuideNode::update(float dt) {
    placeBubbleText();
    runStep(dt);
    // After the step, so that a frame that the step has just made waits hidden from the first frame drawn with it.
    hideFramesUnderMasks();
}

void GuideNode::runStep(float dt) {
    if (ended_ || (GameHooks::instance && GameHooks::instance->fadeInProgress)) {
        return;
    }
    if (endTaskHandler()) {
        return;
    }
    if (const StepFunction* function = stepFunction(guideId)) {
        (this->**function)(dt);
    }
}

void GuideNode::hideFramesUnderMasks() {
    // A tutorial's mask that cuts out the control a guide frames speaks for it, with its arrow and caption: that
    // frame and its bubble wait hidden until the mask has gone.
    const NoviceGuideMgr& tutorials = *NoviceGuideMgr::getInstance();
    for (Node* frame : {guideFrame.get(), guideFrame2.get()}) {
        if (frame && frame->parent()) {
            frame->setVisible(!tutorials.cutsOut(*frame->parent()));
        }
    }
}

bool GuideNode::endTaskHandler() {
    const auto entry = endMissionTable.find(guideId);
    if (entry == endMissionTable.end() || !MissionSystem::instance) {
        return false;
    }
    const Mission* mission = MissionSystem::instance->getMissionById(entry->second);
    if (!mission || !mission->finished) {
        return false;
    }
    step = kEndedByMission;
    GuideSystemController::getInstance()->removeGuideNode(guideId, step);
    return true;
}

// Frames, bubbles and texts

Node* GuideNode::generateGuideNode(Node* target, ArrowDir dir, const std::string& text, bool raiseZ, float scale,
                                   Vec2 normalizedPosition, float extraWidth) {
    if (!target) {
        return nullptr;
    }
    const Size size{(target->size().width + extraWidth) * scale, target->size().height * scale};
    guideFrame = makeHolder(*target, size, normalizedPosition);
    placeBubble(frameOf(*guideFrame), size, dir, text, false);
    if (raiseZ) {
        target->setLocalOrder(kRaisedOrder);
    }
    return guideFrame;
}

Node* GuideNode::generateGuideNode2(Node* target, ArrowDir dir, const std::string& text, bool raiseZ, float scale,
                                    Vec2 normalizedPosition) {
    if (!target) {
        return nullptr;
    }
    const Size size{target->size().width * scale, target->size().height * scale};
    guideFrame2 = makeHolder(*target, size, normalizedPosition);
    placeBubble(frameOf(*guideFrame2), size, dir, text, true);
    if (raiseZ) {
        target->setLocalOrder(GuideSystemController::getInstance()->nextGuideZ());
    }
    return guideFrame2;
}

Node* GuideNode::generateGuideStr(const std::string& text, float holdSeconds) {
    removeBubble();
    // As a guide that starts silences those that run, so does one that speaks again: two tips would lie on one place.
    if (const GuideSystemController* guides = GuideSystemController::getInstance(true)) {
        for (const auto& [id, running] : guides->runningGuides) {
            if (GuideNode* other = guides->runningGuide(id); other && other != this) {
                other->hideTextBubble();
            }
        }
    }
    Node* layer = UIViewMgr::getInstance()->getUIUPLayer();
    if (!layer) {
        return nullptr;
    }
    const Bubble bubble = makeBubble(*layer, text);
    bubble.frame->setAnchor(kCenter);
    textBubble = bubble.frame;
    tipPlacing_.bubble = nullptr;
    tipPlacing_.silenced = false;
    tipPlacing_.saidOverScreens = showsScreensToSpeakOf(*UIViewMgr::getInstance());
    placeBubbleText();
    bubble.frame->setOpacity(0);
    bubble.label->setOpacity(0);
    bubble.frame->runAction(act::sequence({act::fadeIn(1), act::delay(holdSeconds), act::fadeOut(2),
                                           act::call([guide = Weak<GuideNode>(this), frame = bubble.frame] {
                                               if (GuideNode* alive = guide.get();
                                                   alive && alive->textBubble == frame) {
                                                   alive->textBubble.reset();
                                               }
                                               frame->removeFromParent();
                                           })}));
    bubble.label->runAction(act::sequence({act::fadeIn(1), act::delay(holdSeconds), act::fadeOut(2)}));
    return bubble.frame;
}

void GuideNode::placeBubbleText() {
    Node* bubble = textBubble.get();
    if (!bubble) {
        return;
    }
    UIViewMgr& views = *UIViewMgr::getInstance();
    TipPlacing& placing = tipPlacing_;
    // A tip speaks of what showed as it was said: the world and the HUD, or the screens then open. A screen over the
    // world covers what a tip of the world speaks of, and a tutorial's mask darkens all but the control that it cuts
    // out, for which its own caption speaks: under them the tip waits hidden, and its time runs on.
    const bool covered =
        NoviceGuideMgr::getInstance()->showsMasks() || (!placing.saidOverScreens && views.getUiCounts() > 0);
    bubble->setVisible(!placing.silenced && !covered);
    if (!bubble->isVisible()) {
        placing.bubble = nullptr;
        return;
    }
    const Rect window{{}, windowSize()};
    // Every open screen counts, as one window may stand over another, and so do the title and the parts of each.
    placing.seen.clear();
    views.forEachShownView(
        [&](const Node& screen) { collectShownParts(screen, screen.transformToWorld(), window, placing.seen); });
    const Node* hud = views.getView(UINAME::Main);
    const bool hudInPlay = hud && hud->isVisible();
    // Over the world, all that the interface shows (the HUD and what it hangs beside itself) and the avatar; over
    // screens, the HUD's controls that they leave in play. A control that appears moves the tip as a screen does.
    placing.seenAside.clear();
    placing.seenPets.clear();
    Rect avatar;
    if (placing.seen.empty()) {
        if (const Node* layer = views.getUILayer()) {
            collectDrawnParts(*layer, layer->transformToWorld(), window, window, placing.seenAside);
        }
        avatar = avatarOnScreen();
        collectPetsOnScreen(placing.seenPets);
    } else if (hudInPlay) {
        collectHudControls(*hud, hud->transformToWorld(), window.size(), placing.seen, placing.seenAside);
    }
    const Size size = bubble->size();
    // A screen opened, closed, moved or changed while the tip shows moves it too; else it stays where it stands.
    if (placing.bubble == bubble && placing.size == size && placing.window == window.size() &&
        placing.hudInPlay == hudInPlay && placing.avatar == avatar && placing.parts == placing.seen &&
        placing.aside == placing.seenAside && placing.pets == placing.seenPets) {
        return;
    }
    std::swap(placing.parts, placing.seen);
    std::swap(placing.aside, placing.seenAside);
    std::swap(placing.pets, placing.seenPets);
    placing.bubble = bubble;
    placing.size = size;
    placing.window = window.size();
    placing.hudInPlay = hudInPlay;
    placing.avatar = avatar;
    const std::vector<Rect>& parts = placing.parts;
    const std::vector<Rect>& aside = placing.aside;
    const auto inWindow = [&](const Rect& place) {
        return place.x >= 0 && place.y >= 0 && place.maxX() <= window.width && place.maxY() <= window.height;
    };
    const auto offAside = [&](const Rect& place) {
        return std::ranges::none_of(aside, [&](const Rect& other) { return other.intersects(place); });
    };
    const auto placeAt = [&](const Rect& place) { bubble->setPosition(bubble->parent()->toLocal(place.center())); };
    if (parts.empty()) {
        // The nearest place to the high middle that lies off everything: there, or a gap beyond the edges of what is
        // in the way, the nearer heights first and the higher of two as near, and at each height the nearer side.
        const std::vector<Rect>& pets = placing.pets;
        const auto fits = [&](const Rect& place) {
            return inWindow(place) && (avatar.empty() || !avatar.intersects(place)) && offAside(place) &&
                   std::ranges::none_of(pets, [&](const Rect& pet) { return pet.intersects(place); });
        };
        const float middleX = window.width * kBubbleOverTheWorld.x - size.width / 2;
        const float middleY = window.height * kBubbleOverTheWorld.y - size.height / 2;
        const auto nearestFirst = [](std::vector<float>& places, float middle) {
            std::ranges::sort(places, [middle](float a, float b) {
                const float nearA = std::abs(a - middle);
                const float nearB = std::abs(b - middle);
                return nearA != nearB ? nearA < nearB : a > b;
            });
        };
        const auto addEdges = [&](std::vector<float>& places, const Rect& band, bool across) {
            const auto add = [&](const Rect& other) {
                if (!other.empty() && other.intersects(band)) {
                    places.push_back(across ? other.maxX() + kBubbleGap : other.maxY() + kBubbleGap);
                    places.push_back(across ? other.x - kBubbleGap - size.width : other.y - kBubbleGap - size.height);
                }
            };
            add(avatar);
            std::ranges::for_each(aside, add);
            std::ranges::for_each(pets, add);
        };
        std::vector<float>& heights = placing.heights;
        heights.assign(1, middleY);
        addEdges(heights, window, false);
        nearestFirst(heights, middleY);
        for (const float y : heights) {
            if (y < 0 || y + size.height > window.height) {
                continue;
            }
            std::vector<float>& lefts = placing.lefts;
            lefts.assign(1, middleX);
            addEdges(lefts, Rect{{0, y}, Size{window.width, size.height}}, true);
            nearestFirst(lefts, middleX);
            for (const float x : lefts) {
                if (const Rect place{{x, y}, size}; fits(place)) {
                    return placeAt(place);
                }
            }
        }
        return bubble->setNormalizedPosition(kBubbleOverTheWorld);
    }
    Rect screen = parts.front();
    for (const Rect& part : parts) {
        screen = screen.united(part);
    }
    const auto fits = [&](const Rect& place) {
        return inWindow(place) && !place.intersects(screen) && offAside(place);
    };
    // Just above the screens, or else just below them, or else at the window's top, from the middle outward; or else
    // beside them, right then left, from their middle outward: the first place inside the window, off the screens and
    // off the HUD.
    const float middleX = (window.width - size.width) / 2;
    for (const float y :
         {screen.maxY() + kBubbleGap, screen.y - kBubbleGap - size.height, window.height - kBubbleGap - size.height}) {
        for (int stride = 0; static_cast<float>(stride) * kBubbleSweep <= middleX; ++stride) {
            const float shift = static_cast<float>(stride) * kBubbleSweep;
            for (const float x : {middleX - shift, middleX + shift}) {
                if (const Rect place{{x, y}, size}; fits(place)) {
                    return placeAt(place);
                }
            }
        }
    }
    const float middleY = screen.center().y - size.height / 2;
    for (const float x : {screen.maxX() + kBubbleGap, screen.x - kBubbleGap - size.width}) {
        for (int stride = 0; static_cast<float>(stride) * kBubbleSweep <= window.height / 2; ++stride) {
            const float shift = static_cast<float>(stride) * kBubbleSweep;
            for (const float y : {middleY + shift, middleY - shift}) {
                if (const Rect place{{x, y}, size}; fits(place)) {
                    return placeAt(place);
                }
            }
        }
    }
    bubble->setNormalizedPosition(kBubbleUnderAScreen);
}

void GuideNode::releaseGuideNode() {
    ended_ = true;
    dropFrame(guideFrame);
    dropFrame(guideFrame2);
}

void GuideNode::hideTextBubble() {
    if (Node* bubble = textBubble.get()) {
        tipPlacing_.silenced = true;
        bubble->setVisible(false);
    }
}

void GuideNode::removeBubble() {
    if (Node* bubble = textBubble.get()) {
        bubble->removeFromParent();
    }
    textBubble.reset();
}

// Moving between steps

void GuideNode::goNext() {
    stepTimer = 0;
    ++step;
}

void GuideNode::startGuideByIndex(int index) { step = index; }

void GuideNode::backtracking() {
    if (guideFrame) {
        dropFrame(guideFrame);
        dropFrame(guideFrame2);
    }
    removeBubble();
    backtracked = true;
}

void GuideNode::backtracking(int index) {
    dropFrames();
    removeBubble();
    step = index;
    backtracked = true;
}

void GuideNode::goTo(int index) {
    stepTimer = 0;
    step = index;
}

void GuideNode::dropFrames() {
    dropFrame(guideFrame);
    dropFrame(guideFrame2);
}

void GuideNode::backtrackTo(int index) { backtracking(index); }

void GuideNode::pause(float dt, float seconds) {
    stepTimer += dt;
    if (stepTimer > seconds) {
        goNext();
    }
}

std::function<void()> GuideNode::advanceAt(int index) {
    return hook([index](GuideNode& guide) {
        guide.dropFrames();
        if (guide.step == index) {
            guide.goTo(index + 1);
        }
    });
}

std::function<void()> GuideNode::onlyAt(int index) {
    return hook([index](GuideNode& guide) {
        if (guide.step == index) {
            guide.dropFrames();
            guide.goTo(index + 1);
        }
    });
}

std::function<void()> GuideNode::advance() {
    return hook([](GuideNode& guide) {
        guide.dropFrames();
        guide.goNext();
    });
}

std::function<void()> GuideNode::backTo(int index) {
    return hook([index](GuideNode& guide) { guide.backtrackTo(index); });
}

void GuideNode::endGuide() { GuideSystemController::getInstance()->removeGuideNode(guideId, step); }

void GuideNode::endWhenQuiet() {
    if (textGone()) {
        endGuide();
    }
}

void GuideNode::goOnWhen(bool reached) {
    if (reached) {
        dropFrames();
        goNext();
    }
}

void GuideNode::pickItem(const std::string& tab, int itemId, const std::string& text, int at, int back) {
    MainView* main = hud();
    if (!main) {
        return;
    }
    Node* cell = main->scrolltoQuickBagByItemType(tab, itemId, backtracked, true).cell;
    main->selectListeners.emplace_back(hook([itemId, at, back](GuideNode& guide, int picked, int /*tab*/) {
        guide.dropFrames();
        if (picked == itemId && guide.step == at) {
            guide.goTo(at + 1);
        } else {
            guide.backtrackTo(back);
        }
    }));
    if (cell) {
        pointAt(cell, cell->x() > 400 ? ArrowDir::Left : ArrowDir::Right, text, true);
    }
    goNext();
}

void GuideNode::installToolCheck(int at, int back) {
    hud()->selectFlagHook = hook([at, back](GuideNode& guide, bool picked) {
        guide.dropFrames();
        if (!picked && guide.step == at) {
            guide.goTo(at + 1);
        } else {
            guide.backtrackTo(back);
        }
    });
}

void GuideNode::useTool(const std::string& text, bool raiseZ, int at, int back) {
    if (MainView* main = hud()) {
        pointAt(main->findWidget<Node>("Image_gongjubg"), ArrowDir::Above, text, raiseZ);
        installToolCheck(at, back);
        goNext();
    }
}

void GuideNode::frameOnHud(std::string_view name, ArrowDir dir, const std::string& text, bool raiseZ,
                           std::function<void()> MainView::*slot, std::function<void()> then, float scale) {
    if (MainView* main = hud()) {
        pointAt(main->findWidget<Node>(name), dir, text, raiseZ, scale);
        main->*slot = std::move(then);
        goNext();
    }
}

void GuideNode::pointAtDestination(float scale) {
    MainView* main = hud();
    if (!main || !main->taskNpcText()) {
        return;
    }
    pointAt(main->taskNpcText(), ArrowDir::Right, "点击目的地", true, scale);
    if (Player::instance) {
        Player::instance->guideArrivalCallback = onlyAt(step + 1);
    }
    goNext();
}

// What the steps look at

MainView* GuideNode::hud() { return UIViewMgr::getInstance()->getView<MainView>(UINAME::Main); }

bool GuideNode::isOpen(UINAME id) { return UIViewMgr::getInstance()->getView(id) != nullptr; }

int GuideNode::currentMapId() { return GameHooks::instance ? GameHooks::instance->getCurrentMapId() : 0; }

void GuideNode::putMapGuide(int mapId, float col, float row, int width, int height, bool arrow) {
    if (GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr) {
        map->createGuideSpr(col, row, width, height, arrow);
    }
}

void GuideNode::removeMapGuide(int mapId) {
    if (GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr) {
        map->removeGuideSpr();
    }
}

MapObject* GuideNode::firstBuilding(int mapId, int itemId) {
    GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr;
    if (!map) {
        return nullptr;
    }
    for (Building* building : map->getBuildingList()) {
        if (building->buildingId == itemId) {
            return building;
        }
    }
    return nullptr;
}

bool GuideNode::facesWater(int kind) {
    const GameMap* map = GameHooks::instance ? GameHooks::instance->currentMap.get() : nullptr;
    return map && map->checkIsNeedSomethingById_face2(static_cast<BlockType>(kind));
}

bool GuideNode::facesBuilding(int itemId) {
    const GameMap* map = GameHooks::instance ? GameHooks::instance->currentMap.get() : nullptr;
    return map && map->checkIsNeedSomethingById_face2(TileType::Building, itemId);
}

// The table of step functions, by guide id

const GuideNode::StepFunction* GuideNode::stepFunction(int guideId) {
    static const std::array<StepFunction, 81> functions = [] {
        std::array<StepFunction, 81> table{};
        const std::pair<int, StepFunction> rows[] = {
            {1, &GuideNode::useJoystick_1},
            {2, &GuideNode::useChuTou_2},
            {3, &GuideNode::useWater_3},
            {4, &GuideNode::useXianQi_4},
            {5, &GuideNode::useHarvest_5},
            {6, &GuideNode::useTuCe_6},
            {7, &GuideNode::unLockTp_7},
            {8, &GuideNode::eatFood_8},
            {9, &GuideNode::useWorkBuild_9},
            {10, &GuideNode::guideMadeMeiGui_10},
            {11, &GuideNode::guideGetMake_11},
            {12, &GuideNode::guideChanZi_12},
            {13, &GuideNode::guideMoFang_13},
            {15, &GuideNode::guideTaskSelect_15},
            {17, &GuideNode::guideVudIzeg_17},
            {18, &GuideNode::guideTeam_18},
            {20, &GuideNode::guideStartFish_20},
            {21, &GuideNode::guideFishing_21},
            {24, &GuideNode::guideUnLockSpace_24},
            {25, &GuideNode::guideEnterMineTips_25},
            {29, &GuideNode::guideGiftNpc_29},
            {31, &GuideNode::guideFeedChicken_31},
            {32, &GuideNode::guideSiLiaoCangTips_32},
            {33, &GuideNode::guideHuoZhan_33},
            {38, &GuideNode::guideXianJin_38},
            {46, &GuideNode::guideCloseMaoDag_46},
            {47, &GuideNode::guideTaskFind_47},
            {50, &GuideNode::guideXiaoMai_50},
            {52, &GuideNode::guideTuZaoLu_52},
            {53, &GuideNode::guideChouKa_53},
            {61, &GuideNode::guideMiniMapGuide_61},
            {63, &GuideNode::guideXinXiangArrow_63},
            {64, &GuideNode::guideTaskGetReward_64},
            {80, &GuideNode::guideBeautyIcon_80},
        };
        for (const auto& [id, function] : rows) {
            table.at(static_cast<std::size_t>(id)) = function;
        }
        // The tip guides share one function, which reads the text of its guide.
        for (const int id :
             {14, 16, 22, 23, 26, 27, 28, 30, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 48, 49, 51, 60, 62}) {
            table.at(static_cast<std::size_t>(id)) = &GuideNode::tipGuide;
        }
        return table;
    }();
    if (guideId < 1 || guideId >= std::ssize(functions) || !functions.at(static_cast<std::size_t>(guideId))) {
        return nullptr;
    }
    return &functions.at(static_cast<std::size_t>(guideId));
}

}  // namespace kyv
