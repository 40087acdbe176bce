#include "actors/animals/UnconsciousAnimalDataProvider.h"

namespace kyv {

void UnconsciousAnimalDataProvider::init() {
    static UnconsciousAnimalDataProvider created;
    instance = &created;
}

void UnconsciousAnimalDataProvider::addValuesData(int, const std::vector<std::string>&) { NOT_BUILT("animals"); }

}  // namespace kyv
