#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetHuntingTrapTaskList(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processPutHuntingTrapCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processTakeHuntingTrapCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processKnockAnimal(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processRedeemAnimalMeatCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processedPettingAnimals(const std::string&) { NOT_BUILT("animals"); }

}  // namespace kyv
