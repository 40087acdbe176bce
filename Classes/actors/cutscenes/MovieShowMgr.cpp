#include "actors/cutscenes/MovieShowMgr.h"

namespace kyv {

MovieShowMgr* MovieShowMgr::getInstance() {
    static MovieShowMgr instance;
    return &instance;
}

void MovieShowMgr::initRunDocData(const Json&) { NOT_BUILT("guides"); }

void MovieShowMgr::startShow(int) { NOT_BUILT("guides"); }

void MovieShowMgr::startDocShow(int) { NOT_BUILT("guides"); }

void MovieShowMgr::goNextStep() { NOT_BUILT("guides"); }

void MovieShowMgr::clean() { NOT_BUILT("guides"); }

bool MovieShowMgr::checkShowWhenGetMission(int) {
    NOT_BUILT("guides");
    return false;
}

bool MovieShowMgr::checkShowWhenCompleteMission(int) {
    NOT_BUILT("guides");
    return false;
}

void MovieShowMgr::checkShowByTownLv(int) { NOT_BUILT("guides"); }

void MovieShowMgr::checkShowByActivity() { NOT_BUILT("guides"); }

}  // namespace kyv
