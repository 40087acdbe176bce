/*
 * Runs the album's frame: a column of category buttons on one side and the page of the chosen kind
 * beside it. initData turns the groups into buttons and selects the first; from then on a tap on a
 * button, a tap on a sub-tab or a jump from outside changes the selection and ends in updateFrame,
 * which makes a page at its first showing and afterwards just toggles visibility. The selection
 * holds at most one button, and sub-tabs are open under the selected button alone. Buttons below
 * an open list slide down and return home when it closes.
 */
#include "views/album/MainCollectionView.h"

#include <algorithm>

#include "engine/scene/Action.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "views/album/CollectionCardView.h"
#include "views/album/CollectionItemView.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

constexpr Size kButtonSize{160, 85};
// Distance between the middles of neighbouring buttons; with a height of 85 this leaves a gap of
// 20.
constexpr float kPitch = 105;
constexpr float kColumnTopGap = 30;
constexpr float kMoveSeconds = 0.1f;
constexpr float kChildTextX = 98.59f;
constexpr float kChildDotX = 110;
constexpr float kChildFontSize = 40;
constexpr float kBackdropStretch = 1.3f;
// Shared by the slides home and down, so that a new slide can stop the one still running on the
// same node.
constexpr int kMoveTag = 115;

struct NamedKind {
    std::string_view name;
    CollectionChildType kind;
};

// Ties the names on the buttons to their kinds. A name is also the key by which a button remembers
// its current kind, so the names must stay unique.
constexpr NamedKind kKinds[] = {
    {"仙缘", CollectionChildType::Card},      {"居民", CollectionChildType::Resident},
    {"食物", CollectionChildType::Food},      {"建筑", CollectionChildType::Building},
    {"畜牧", CollectionChildType::Livestock}, {"宠物", CollectionChildType::Pet},
    {"植物", CollectionChildType::Plant},     {"鱼蟹", CollectionChildType::Fish},
    {"矿石", CollectionChildType::Ore},       {"产物", CollectionChildType::Product},
    {"衣物", CollectionChildType::Clothes},
};

// Accepts 0 to 12 without 4 and 11; for other numbers updateFrame leaves the current page in
// place.
bool hasPage(int kind) { return kind >= 0 && kind <= 12 && kind != 4 && kind != 11; }

CollectionSystem& albumCodex() { return *CollectionSystem::instance; }

/// Makes the page of a kind and hands it its kind, or null when its class cannot be built.
Ref<Node> makePage(CollectionChildType kind) {
    // Cards and residents share one class and differ in the fill call, while the other kinds share
    // CollectionItemView. The fill happens here and so once for each page, because updateFrame
    // keeps what it gets.
    switch (kind) {
        case CollectionChildType::Card:
        case CollectionChildType::Resident: {
            Ref<CollectionCardView> page = CollectionCardView::create();
            if (page && kind == CollectionChildType::Card) {
                page->initData();
            } else if (page) {
                page->initNpcData();
            }
            return page;
        }
        default: {
            Ref<CollectionItemView> page = CollectionItemView::create();
            if (!page) {
                return nullptr;
            }
            if (kind == CollectionChildType::Livestock) {
                page->initAnimalData(kind);
            } else if (kind == CollectionChildType::Pet) {
                page->initPetData(kind);
            } else {
                page->initItemData(kind);
            }
            return page;
        }
    }
}

}  // namespace

Ref<MainCollectionView> MainCollectionView::create() {
    return createView<MainCollectionView>("game/collection/mainCollection.csb", {"plist/collection.plist"});
}

// The keys give the order of the buttons from top to bottom, and the first name of a group is the
// one its button starts with. Each name needs an entry in kKinds, since the result of kindOf is
// dereferenced unchecked in several places.
MainCollectionView::MainCollectionView()
    : groups_{{0, {"仙缘", "居民"}},
              {1, {"食物"}},
              {2, {"建筑"}},
              {3, {"畜牧", "宠物"}},
              {4, {"植物", "鱼蟹", "矿石", "产物"}},
              {5, {"衣物"}}} {}

std::optional<CollectionChildType> MainCollectionView::kindOf(std::string_view name) {
    for (const NamedKind& each : kKinds) {
        if (each.name == name) {
            return each.kind;
        }
    }
    return std::nullopt;
}

void MainCollectionView::initUI() {
    scroll_ = &widget<ui::ScrollView>("scroll");
    frame_ = &widget<Node>("frame");
    widget<Node>("hidebg").setScaleX(kBackdropStretch);
}

void MainCollectionView::bindEvents() {
    // Leaving the album refreshes the red dot on the town's album button first, as entries may
    // have been seen or claimed meanwhile; without a main view that step is skipped.
    onRelease("hidebg", [] {
        if (auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
            hud->setTownRedPointInfo(TownSubBtn::Collection, albumCodex().checkAllTagWarning(), true);
        }
        UIViewMgr::getInstance()->hideView(UINAME::MainCollection, true);
    });
    addEvent(GameCustomEvent::COLLECTION_BTN_WARNING, [this] { updateBtnWaring(); });
}

void MainCollectionView::initData() {
    // A second call on a built album starts the column again; the pages it has stay.
    for (const Ref<Node>& node : childTagNodes_) {
        node->removeFromParent();
    }
    childTagNodes_.clear();
    buttons_.clear();
    // The selection holds plain pointers to the buttons just destroyed, so it has to be emptied
    // together with them, before creatBtn selects again.
    selection_.clear();
    creatBtnData();
    creatBtn();
}

void MainCollectionView::creatBtnData() {
    for (const auto& [key, names] : groups_) {
        auto button = std::make_unique<TagBtn>();
        // Two or more names make a group with sub-tabs, so "畜牧" with "宠物" is a group and "食物"
        // alone is a single button.
        button->tagType = names.size() >= 2 ? CollectionTagType::Group : CollectionTagType::Single;
        button->name = names.front();
        button->names = names;
        buttons_.push_back(std::move(button));
    }
}

// Gives the left middle point of a button when no list is open above it, which is why half the
// height is taken off. With an inner height of 1000 the column starts at 970, so button 0 rests at
// 927.5 and button 2 at 717.5.
Vec2 MainCollectionView::homeOf(int index) const {
    return {0, columnTop_ - kPitch * static_cast<float>(index) - kButtonSize.height / 2};
}

std::vector<CollectionChildType> MainCollectionView::kindsOf(const TagBtn& button) const {
    std::vector<CollectionChildType> kinds;
    for (const std::string& name : button.names) {
        if (const auto kind = kindOf(name)) {
            kinds.push_back(*kind);
        }
    }
    return kinds;
}

void MainCollectionView::creatBtn() {
    scroll_->inner().removeAllChildren();
    // Has to be set before the first homeOf, which measures from it.
    columnTop_ = scroll_->innerSize().height - kColumnTopGap;
    for (int i = 0; i < std::ssize(buttons_); ++i) {
        TagBtn& button = *buttons_[i];
        const Ref<ui::Layout> area = make<ui::Layout>(kButtonSize);
        area->setAnchor({0, 0.5f});
        area->setPosition(homeOf(i));
        scroll_->addChild(area.get());
        const Ref<CollectionTagNode> node = CollectionTagNode::create();
        if (!node) {
            // A button whose node cannot be made gets no tap handler and keeps no node, so it can
            // never become the selected one; the checks on tagNode elsewhere are for this case.
            continue;
        }
        if (i == 0) {
            selection_.push_back(&button);
            // Card matches "仙缘", the first name of group 0; a change to that group has to be
            // repeated here.
            updateFrame(CollectionChildType::Card);
        }
        const bool groupDot =
            button.tagType == CollectionTagType::Group && albumCodex().checkTagListWarning(kindsOf(button));
        node->setData(button.tagType, button.name, i == 0, albumCodex().checkTagWarning(*kindOf(button.name)),
                      groupDot);
        node->setPosition(homeOf(i));
        scroll_->addChild(node.get());
        button.tagNode = node.get();
        button.touchArea = area.get();
        // The touch area is a separate node from the drawn one, so both are stored and have to be
        // moved together.
        onRelease(*area, [this, i] { tapButton(i); });
    }
}

Node* MainCollectionView::page(CollectionChildType kind) const {
    const auto found = pages_.find(static_cast<int>(kind));
    return found == pages_.end() ? nullptr : found->second.get();
}

// Shows the page of a kind, making it when it is not there yet. When the kind has no page or the
// page cannot be made, it returns before touching visibility, so the earlier page stays on screen.
void MainCollectionView::updateFrame(CollectionChildType kind) {
    Node* shown = page(kind);
    if (!shown) {
        if (!hasPage(static_cast<int>(kind))) {
            return;
        }
        const Ref<Node> made = makePage(kind);
        if (!made) {
            log::warning("album: the page of kind {} could not be made", static_cast<int>(kind));
            return;
        }
        frame_->addChild(made.get());
        pages_[static_cast<int>(kind)] = made;
        shown = made.get();
    }
    for (auto& [each, node] : pages_) {
        node->setVisible(node.get() == shown);
    }
    // A plain pointer; the page is kept alive by its entry in pages_.
    currentPage_ = shown;
}

CollectionItemView* MainCollectionView::itemPage() { return dynamic_cast<CollectionItemView*>(currentPage_); }

// The answer comes from the selected button's current name, which may be that of a sub-tab picked
// earlier, and is Card when nothing is selected.
CollectionChildType MainCollectionView::checkTagType(int) const {
    const TagBtn* button = selected();
    return button ? kindOf(button->name).value_or(CollectionChildType::Card) : CollectionChildType::Card;
}

void MainCollectionView::tapButton(int index) {
    TagBtn* tapped = buttons_[index].get();
    TagBtn* current = selected();
    if (!current || !tapped->tagNode) {
        return;
    }
    // A second tap on the selected button toggles its list. On a single button there are no other
    // names, so no sub-tab appears and nothing is pushed down, though its open flag still changes.
    if (tapped == current) {
        const bool open = !current->open;
        creatChildTag(index, open);
        current->open = open;
        current->tagNode->switchBtn(open);
        return;
    }
    current->tagNode->resetBg(false);
    if (current->open) {
        // Index 0 sends all the buttons from 1 on home, whichever list was open; button 0 never
        // leaves its place. This has to come before the new list is made, or the old sub-tabs
        // would stay among the new ones.
        creatChildTag(0, false);
        current->open = false;
        current->tagNode->switchBtn(false);
    }
    selection_.pop_front();
    tapped->tagNode->resetBg(true);
    selection_.push_back(tapped);
    if (tapped->tagType == CollectionTagType::Group) {
        creatChildTag(index, true);
        tapped->open = true;
        tapped->tagNode->switchBtn(true);
    }
    // The button's name is the kind last picked in its group, so coming back to a group shows that
    // page again and not its first.
    updateFrame(*kindOf(tapped->name));
}

// Slides the buttons behind the given index back to their homes; those up to it were not pushed
// down by its list.
void MainCollectionView::moveButtonsHome(int after) {
    for (int i = after + 1; i < std::ssize(buttons_); ++i) {
        TagBtn& button = *buttons_[i];
        for (Node* node : {static_cast<Node*>(button.tagNode), static_cast<Node*>(button.touchArea)}) {
            if (node) {
                node->stopAction(kMoveTag);
                node->runAction(act::moveTo(kMoveSeconds, homeOf(i)), kMoveTag);
            }
        }
    }
}

// Opens or closes the list of sub-tabs under a button. It changes neither the button's open flag
// nor its arrow, so callers set both themselves.
void MainCollectionView::creatChildTag(int index, bool open) {
    if (!open) {
        for (const Ref<Node>& node : childTagNodes_) {
            node->removeFromParent();
        }
        childTagNodes_.clear();
        moveButtonsHome(index);
        return;
    }
    const TagBtn& button = *buttons_[index];
    std::vector<std::string> names;
    for (const std::string& name : button.names) {
        // The current name is already on the button, so the list offers the others: with "矿石"
        // chosen the tabs are "植物", "鱼蟹" and "产物", and the button below drops by 3 * 105 = 315.
        if (name != button.name) {
            names.push_back(name);
        }
    }
    // The home position is right even while the button is still sliding there, because the button
    // that opens is never itself pushed down.
    const float top = homeOf(index).y;
    for (int j = 0; j < std::ssize(names); ++j) {
        const float y = top - kPitch * static_cast<float>(j + 1);
        const Ref<ui::Layout> area = make<ui::Layout>(kButtonSize);
        area->setAnchor({0, 0.5f});
        area->setPosition({0, y});
        area->setName("childTag");
        const Ref<ui::Text> text = make<ui::Text>(names[j], kGameFont, kChildFontSize);
        text->setAnchor({0.5f, 0.5f});
        text->setTextColor(Color{0, 0, 0, 255});
        text->setOutline(Color{255, 255, 255, 255}, 2);
        text->setPosition({kChildTextX, y});
        scroll_->addChild(area.get());
        scroll_->addChild(text.get());
        childTagNodes_.push_back(area);
        childTagNodes_.push_back(text);
        if (albumCodex().checkTagWarning(*kindOf(names[j]))) {
            const Ref<ui::Image> dot = make<ui::Image>("ui/collection/warning.png");
            // The negative anchor lifts the dot: its lower edge lies a fifth of its height above
            // the middle of the tab.
            dot->setAnchor({0.5f, -0.2f});
            dot->setPosition({kChildDotX, y});
            scroll_->addChild(dot.get());
            childTagNodes_.push_back(dot);
        }
        // The name is copied into the handler, since the list of names ends with this call.
        onRelease(*area, [this, index, name = names[j]] { tapChildTag(index, name); });
    }
    // Every button after the open one rests below its sub-tabs.
    const float drop = kPitch * static_cast<float>(names.size());
    for (int i = index + 1; i < std::ssize(buttons_); ++i) {
        TagBtn& each = *buttons_[i];
        for (Node* node : {static_cast<Node*>(each.tagNode), static_cast<Node*>(each.touchArea)}) {
            if (node) {
                node->stopAction(kMoveTag);
                node->runAction(act::moveTo(kMoveSeconds, homeOf(i) - Vec2{0, drop}), kMoveTag);
            }
        }
    }
}

// The list mixes touch areas, texts and dots; the cast picks out the touch areas, one for each
// sub-tab.
std::vector<ui::Layout*> MainCollectionView::childTabs() const {
    std::vector<ui::Layout*> tabs;
    for (const Ref<Node>& node : childTagNodes_) {
        if (auto* area = dynamic_cast<ui::Layout*>(node.get())) {
            tabs.push_back(area);
        }
    }
    return tabs;
}

// Makes the picked sub-tab the face of its button and closes the list. The name it replaces is
// among the sub-tabs the next time the list opens.
void MainCollectionView::tapChildTag(int index, const std::string& name) {
    TagBtn& button = *buttons_[index];
    button.open = false;
    button.name = name;
    if (TagBtn* current = selected(); current && current->tagNode) {
        current->tagNode->setName(name);
        current->tagNode->switchBtn(false);
        current->tagNode->newItemWarning(albumCodex().checkTagWarning(*kindOf(name)));
    }
    creatChildTag(index, false);
    updateFrame(*kindOf(name));
}

void MainCollectionView::updateBtnWaring() {
    TagBtn* button = selected();
    if (!button || !button->tagNode) {
        return;
    }
    const bool warning = albumCodex().checkTagWarning(*kindOf(button->name));
    button->tagNode->newItemWarning(warning);
    bool big = false;
    // The small dot speaks for the kind on the button, the big one for the whole group, so news in
    // a hidden sub-tab still shows. On a single button the big dot stays off.
    if (button->tagType == CollectionTagType::Group) {
        big = warning || albumCodex().checkTagListWarning(kindsOf(*button));
    }
    button->tagNode->setBigWarning(big);
}

// Shows the page of a kind and makes the button that holds it the selected one, as if its sub-tab
// had been picked, with no list left open. The button's name changes too, so a jump to "产物" turns
// the plant button into "产物".
void MainCollectionView::jumpCollectionFrame(CollectionChildType kind, int itemId) {
    const bool held = std::ranges::any_of(buttons_, [this, kind](const std::unique_ptr<TagBtn>& button) {
        const std::vector<CollectionChildType> kinds = kindsOf(*button);
        return std::ranges::find(kinds, kind) != kinds.end();
    });
    if (!held) {
        // A kind without a page keeps the page and the button that were chosen.
        return;
    }
    updateFrame(kind);
    if (TagBtn* current = selected()) {
        if (current->tagNode) {
            current->tagNode->resetBg(false);
        }
        // An open list belongs to the old selection and has to close before that button is
        // dropped, or its sub-tabs would stay in the column.
        if (current->open) {
            creatChildTag(0, false);
            current->open = false;
            if (current->tagNode) {
                current->tagNode->switchBtn(false);
            }
        }
        selection_.pop_front();
    }
    for (const std::unique_ptr<TagBtn>& button : buttons_) {
        for (const std::string& name : button->names) {
            // A kind stands in one group alone, so at most one button is pushed; when that button
            // has no node, nothing is selected and later taps on the column do nothing.
            if (kindOf(name) != kind || !button->tagNode) {
                continue;
            }
            button->tagNode->resetBg(true);
            button->name = name;
            button->tagNode->setName(name);
            button->tagNode->switchBtn(false);
            selection_.push_back(button.get());
            button->open = false;
        }
    }
    // The page was switched above, so the cast now sees the new one. For a page of cards or
    // residents it gives null and the item id is not used.
    if (CollectionItemView* items = itemPage()) {
        items->jumpToScrollView(itemId);
    }
}

// The category button

Ref<CollectionTagNode> CollectionTagNode::create() {
    return createNode<CollectionTagNode>("game/collection/tagBtnNode.csb");
}

void CollectionTagNode::initUI() {
    for (const char* name : {"frame", "icon", "warning", "bigWarning", "name"}) {
        widget<Node>(name);
    }
}

void CollectionTagNode::setData(CollectionTagType type, const std::string& name, bool selected, bool warning,
                                bool bigWarning) {
    setName(name);
    newItemWarning(warning);
    setBigWarning(bigWarning);
    resetBg(selected);
    // The arrow marks a button that has sub-tabs, so a single button hides it.
    setShown("icon", type == CollectionTagType::Group);
}

// Selection shows in two ways, the frame's picture and the larger name, and both have to change
// together.
void CollectionTagNode::resetBg(bool selected) {
    setPicture("frame", selected ? "ui/collection/selectTagBg.png" : "ui/collection/noSelectTagBg.png");
    widget<ui::Text>("name").setFontSize(selected ? 48 : 40);
}

void CollectionTagNode::switchBtn(bool open) { widget<Node>("icon").setRotation(open ? 180 : 0); }

void CollectionTagNode::setName(const std::string& name) { setText("name", name); }

void CollectionTagNode::newItemWarning(bool shown) { setShown("warning", shown); }

void CollectionTagNode::setBigWarning(bool shown) { setShown("bigWarning", shown); }

}  // namespace kyv
