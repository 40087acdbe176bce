#pragma once

#include <map>
#include <vector>

#include "world/objects/animals/AnimalData.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

class Animal;
class Granary;
class Item;
class PLabel;

/// A building whose interior houses farm animals. Its trough refills itself from the map's silos, and hungry animals
/// eat from it. All of that touches other objects, so it happens on the main thread.
class AnimalHouse : public Building {
public:
    AnimalHouse();
    ~AnimalHouse() override;
    void update(float dt) override;
    void destroy() override;

    /// Takes in, and off the list, the followers of the house's kind for which there is room.
    void putAnimal(std::vector<Ref<Animal>>& followers) { putAnimal(followers, animalType()); }
    void putAnimal(std::vector<Ref<Animal>>& followers, AnimalType type);
    /// -1 asks for the next id.
    void addAnimal(Animal* animal, int id);
    /// Takes the animal off the house's list only.
    void knockAniaml(int animalObjectId);
    /// The animals' template ids.
    std::vector<int> getAnimalList() const;
    int getNewAnimalId() const { return static_cast<int>(houseAnimals.size()) + 1; }
    void setLevel(int level);

    /// Moves one unit from a backpack stack into the trough, or into the nearest silo when the trough is full.
    bool putFodder(Item* item);
    bool checkFodderFull(int fodderId) const;
    int getMaxFodder(int fodderId) const;
    int getLeftFodder(int fodderId) const;
    /// The silos of the house's map, nearest first.
    std::vector<Granary*> getGranaryList() const;
    /// Draws the amounts over the troughs anew.
    void showTroughPrompt();

    int houseLevel = 1;
    int animalCapacity = 5;
    std::vector<Ref<Animal>> houseAnimals;
    std::map<int, int> fodderCapacity;
    std::map<int, int> fodderAmount;

protected:
    virtual AnimalType animalType() const = 0;

private:
    Vec2 placeFor(const Animal& animal, GameMap& interior) const;
    bool refillTrough();
    bool feedAnimals();
    void refreshTroughLabels();
    void removeTroughPrompts();

    std::vector<Ref<MapObject>> troughPrompts_;
    std::vector<std::pair<int, Ref<PLabel>>> troughLabels_;  ///< With the fodder that each one counts.
};

}  // namespace kyv
