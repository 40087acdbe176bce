/*
 * Draws one cell of the silo's list from values that its caller has already worked out. setData()
 * adds its pictures and texts as new children, so a cell is filled once and replaced rather than
 * refilled, while resetBg() can be called again and again to switch the frame. picture() is static
 * so that the amount picker can show the same icon without a cell.
 */
#include "views/animals/FodderNode.h"

#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteFrame.h"
#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"
#include "views/common/RoundPortrait.h"
#include "world/objects/animals/AnimalData.h"

namespace kyv {
namespace {

constexpr Color kEmptyRed{174, 77, 77};
constexpr Color kFullGold{255, 188, 103};
constexpr Color kNoDaysRed{178, 88, 87};
constexpr int kLargeAnimalId = 2002;

TextStyle partStyle(Color color) {
    return {
        .fontFile = std::string(kGameFont), .fontSize = 28, .color = color, .outlineColor = kWhite, .outlineWidth = 2};
}

}  // namespace

Ref<FodderNode> FodderNode::create() { return createNode<FodderNode>("game/granary/FodderItem.csb"); }

// An unknown item and a frame that is not found both give the fallback name.
std::string FodderNode::picture(int fodderId) {
    const Item* item = ItemProvider::instance->getTemplate(fodderId);
    return item && frames::find(item->frameName) ? item->frameName : std::string("item_12010");
}

void FodderNode::setData(const AnimalData& animal, int amount, int capacity, int days) {
    // GranaryView takes the first fodder as well, so the amounts passed in belong to the fodder
    // named here.
    const int fodderId = animal.fodderList.empty() ? 0 : animal.fodderList.front();
    const Item* fodder = ItemProvider::instance->getTemplate(fodderId);
    setText("nameT", fodder ? fodder->name : std::string());

    addAt<ui::Image>(*this, Vec2{0, -135}, kCenter, picture(fodderId)).setScale(0.9f);

    auto& stock = addAt<ui::RichText>(*this, Vec2{0, -180}, Vec2{0.5f, 1});
    // Empty is tested before full, so 0 of 0 is red and not gold; 40 of 100 stays black.
    const Color amountColor = amount == 0 ? kEmptyRed : amount == capacity ? kFullGold : kBlack;
    stock.addRun(fmt::format("{}/", amount), partStyle(amountColor));
    stock.addRun(std::to_string(capacity), partStyle(kBlack));

    auto& left = addAt<ui::RichText>(*this, Vec2{50, -252}, Vec2{0, 0});
    // GranaryView passes 0 both for a stock of less than one unit per animal and for a map without
    // such animals; either shows red.
    left.addRun(std::to_string(days), partStyle(days == 0 ? kNoDaysRed : kBlack));
    left.addRun("天", partStyle(kBlack));

    Node& frame = widget<Node>("animalFrame");
    const Ref<Skeleton> figure = Skeleton::load(fmt::format("spine/domestic/{}_1", animal.animalId));
    figure->setScale(animal.animalId == kLargeAnimalId ? 0.5f : 0.6f);
    figure->setPosition({frame.size().width / 2, 10});
    figure->play("idle_front", false);
    showRoundPortrait(frame, *figure, 30);
}

void FodderNode::resetBg(bool selected) {
    setPicture("frame", selected ? "ui/granary/selectItemFrame.png" : "ui/granary/itemFrame.png");
}

}  // namespace kyv
