#include "actors/cutscenes/MovieShowMgr.h"

namespace kyv {

MovieShowMgr* MovieShowMgr::getInstance() {
    static MovieShowMgr instance;
    return &instance;
}

void MovieShowMgr::initRunDocData(const Json&) { NOT_BUILT("townsfolk"); }

void MovieShowMgr::startShow(int) { NOT_BUILT("townsfolk"); }

const MovieShowDoc* MovieShowMgr::getDocInfobyId(int) const {
    NOT_BUILT("townsfolk");
    return nullptr;
}

void MovieShowMgr::startDocShow(int) { NOT_BUILT("townsfolk"); }

void MovieShowMgr::goNextStep() { NOT_BUILT("townsfolk"); }

void MovieShowMgr::clean() { NOT_BUILT("townsfolk"); }

bool MovieShowMgr::checkShowWhenGetMission(int) {
    NOT_BUILT("townsfolk");
    return false;
}

bool MovieShowMgr::checkShowWhenCompleteMission(int) {
    NOT_BUILT("townsfolk");
    return false;
}

void MovieShowMgr::checkShowByTownLv(int) { NOT_BUILT("townsfolk"); }

void MovieShowMgr::checkShowByActivity() { NOT_BUILT("townsfolk"); }

void MovieShowMgr::checkShowByNpcFriendship(int, int) { NOT_BUILT("townsfolk"); }

}  // namespace kyv
