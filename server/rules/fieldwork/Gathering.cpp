/*
 * Works out what a blow does to grass, trees, stumps, trunks and rocks. The entry points check
 * what stands on the cell, and outside the mine layers hit points are taken off the map's own
 * record, so damage lasts from one use to the next. A blow that leaves hit points says nothing to
 * the client; the last one pushes a callback, drops goods and erases the record. The grid shows
 * the map as it was before the use, so a block's id stays readable after the erase.
 */
#include <fmt/format.h>

#include "server/rules/fieldwork/Use.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/Plants.h"

// Sickle, axe and pickaxe. Only the server counts hit points: it tells the client when something gives way.
namespace server {
namespace {

constexpr int kWoodId = 12001;
constexpr int kWoodOfStump = 2;

// The strength that a tool's value(0) is measured against. Callers compare it themselves, because
// strike does not.
int hardnessOf(const Use& use, const Resource& resource) {
    return catalogueOf(use.request).item(resource.itemId).value(1);
}

/// Strikes the rock, trunk or grass on the block.
void strike(const Use& use, const Block& block, ById<Resource>& resources, Deed deed) {
    // A reference into the map, so the subtraction below is kept. It dangles after the erase,
    // which therefore comes last.
    Resource& resource = resources.at(block.id);
    if ((resource.hp -= use.item.value(0)) > 0) {
        return;
    }
    const ItemInfo& item = catalogueOf(use.request).item(resource.itemId);
    use.request.push(Command::ResourceDieCallback, fmt::format("{},{},{},{}", static_cast<int>(block.occupant),
                                                               use.mapId, block.id, use.request.userId()));
    // The goods fall on the resource's own cell, not on the cell aimed at: one sweep of reap
    // strikes several cells. value(2) is the item and value(3) the amount.
    dropInto(use.request, use.map, use.mapId, resource.cell, {{item.value(2), item.value(3)}});
    report(use.request, deed, deed == Deed::CutGrass ? 0 : item.id);
    resources.erase(block.id);
}

// Pushes the callback and drops the wood on the cell. The caller still has to erase the record.
void announceFall(const Use& use, Command command, int wood) {
    use.request.push(command, fmt::format("{},{},0,{}", use.mapId, use.block.id, use.request.userId()));
    use.drop(kWoodId, wood);
}

void chopTree(const Use& use) {
    Plant& tree = use.map.trees.at(use.block.id);
    const Species& species = speciesOf(use.request, tree.itemId);
    require(use.item.value(0) >= species.hardnessAt(tree.stage), "the tree is too hard");
    if ((tree.hp -= use.item.value(0)) > 0) {
        return;
    }
    // A full-grown tree gives its species' wood, a younger one its stage plus one: felled at stage
    // 2, it gives 3.
    announceFall(use, Command::TreeDieCallback, tree.stage == species.lastStage() ? species.wood : tree.stage + 1);
    // A stage whose stump has 0 hit points leaves no stump. The stump takes over the hardness of
    // the stage at which the tree fell.
    if (const int hp = species.stumpHp.at(tree.stage); hp != 0) {
        addThing(use.map.stumps, {tree.itemId, tree.cell, tree.stage, hp, species.hardnessAt(tree.stage)});
    }
    report(use.request, Deed::FellTree, tree.itemId);
    use.map.trees.erase(use.block.id);
}

void chopStump(const Use& use) {
    Stump& stump = use.map.stumps.at(use.block.id);
    require(use.item.value(0) >= stump.hardness, "the stump is too hard");
    // With 5 hit points and a tool of 2, the count runs 3, 1, -1, so the third blow breaks it.
    if ((stump.hp -= use.item.value(0)) <= 0) {
        announceFall(use, Command::TreeStumpDieCallback, kWoodOfStump);
        use.map.stumps.erase(use.block.id);
    }
}

}  // namespace

// The cell aimed at must hold grass, or the use is refused. Other cells in reach that hold no
// grass, locked grass or grass too hard for the tool are skipped without an error.
void reap(const Use& use) {
    require(use.block.occupant == Occupant::Grass, "no grass there");
    for (const Cell cell : use.area(use.item.value(1), use.item.value(2))) {
        const Block& block = use.grid.at(cell);
        const bool isGrass = block.occupant == Occupant::Grass && !block.locked;
        if (isGrass && use.item.value(0) >= hardnessOf(use, use.map.grass.at(block.id))) {
            strike(use, block, use.map.grass, Deed::CutGrass);
        }
    }
}

void chop(const Use& use) {
    switch (use.block.occupant) {
        case Occupant::Tree: return chopTree(use);
        case Occupant::Stump: return chopStump(use);
        case Occupant::Trunk: return strike(use, use.block, use.map.resources, Deed::Chop);
        default: refuse("no wood there");
    }
}

void mine(const Use& use) {
    // Layers above 0 have rules of their own. Layer 0 and maps outside the mines go on to the
    // ordinary rocks below.
    if (const std::optional<int> layer = mineLayerOf(use.request, use.mapId); layer && *layer > 0) {
        return mineLayerRock(use);
    }
    require(use.block.occupant == Occupant::Rock, "no rock there");
    // Unlike wood and grass, a rock withstands a tool that is exactly as hard.
    require(use.item.value(0) > hardnessOf(use, use.map.resources.at(use.block.id)), "the rock is too hard");
    strike(use, use.block, use.map.resources, Deed::BreakRock);
}

}  // namespace server
