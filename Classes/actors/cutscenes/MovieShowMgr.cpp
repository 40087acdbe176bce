/*
 * Decides when a cut-scene starts and keeps track of its show type, document and step.
 * initRunDocData reads the documents and indexes them by trigger, so it has to run before any
 * trigger check can find one. A check then either plays a document at once or arms an area in the
 * avatar's list for later. Steps are played by runStepByDoc or runBuiltIn according to the show
 * type, and actors arriving on worker threads report through an event.
 */
#include "actors/cutscenes/MovieShowMgr.h"

#include <algorithm>

#include "actors/cutscenes/UnrealNpc.h"
#include "actors/player/Player.h"
#include "engine/core/Clock.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

constexpr EventName kActorArrived = "MOVIE_SHOW_ACTOR_ARRIVED";

// Short parameter lists are accepted: a missing entry reads as 0.
int paramAt(const std::vector<int>& values, std::size_t index) { return index < values.size() ? values[index] : 0; }

std::vector<std::vector<int>> readSteps(const Json& content, int docId) {
    std::vector<std::vector<int>> steps;
    for (const Json& step : content.items()) {
        // Stops at the limit and keeps the steps read so far, so an overlong document still plays
        // its beginning. The position in a show is narrowed to 8 bits in goNextStep, which cannot
        // count past 127.
        if (std::ssize(steps) == MovieShowMgr::kMostDocumentSteps) {
            log::warning("cut-scene document {} has {} steps; those after the first {} are cut", docId, content.size(),
                         MovieShowMgr::kMostDocumentSteps);
            break;
        }
        steps.push_back(step.asInts());
    }
    return steps;
}

MovieShowDocInfo readDocument(const Json& element) {
    MovieShowDocInfo document{._id = element["_id"].asInt(),
                              .triggerType = element["triggerType"].asInt(),
                              .missionId = element["missionId"].asInt()};
    switch (document.triggerType) {
        case 5:
            document.npcId = element["npcId"].asInt();
            document.friendship = element["friendship"].asInt();
            break;
        case 7:
            document.beginTime = element["beginTime"].asInt();
            document.endTime = element["endTime"].asInt();
            // Type 7 has a time window on top of the place that type 6 has, so it goes on to read
            // the same fields. The level is read for type 6 only and is 0 for type 7.
            [[fallthrough]];
        case 6:
            document.npcId = element["npcId"].asInt();
            document.lvl = document.triggerType == 6 ? element["lvl"].asInt() : 0;
            document.posx = element["posx"].asInt();
            document.posy = element["posy"].asInt();
            document.mapId = element["mapId"].asInt();
            break;
        default: break;
    }
    document.triggerParam = element["triggerParam"].asInts();
    document.content = readSteps(element["content"], document._id);
    return document;
}

/// The tutorials that follow the opening and the show of document 21.
void tellGuides(int docId) {
    if (docId == 1) {
        GuideHooks::check(1);
    } else if (docId == 21) {
        GuideHooks::check(60);
    }
}

bool isMissionFinished(int missionId) { return MissionSystem::getInstance()->isMissionFinish(missionId); }

/// The avatar's areas; none without an avatar.
std::vector<MovieShowTriggerInfo>* areas() {
    // Points into the avatar's own list, so it should be fetched anew for each use and tested for
    // null.
    return Player::instance ? &Player::instance->getMovieShowTriggerInfos() : nullptr;
}

void stopAvatar() {
    if (Player::instance) {
        Player::instance->stopAutoActions();
    }
}

/// The maps that a built-in sequence plays on; the one that plays where the avatar stands needs none.
std::vector<int> mapsOf(MovieShowType type) {
    using enum MovieShowType;
    switch (type) {
        case ChuDaoChangLeZhen: return {6, 116};
        case JiuZhuZhuangQi: return {116};
        case SiLiaoFang: return {2};
        case HuoDeZhuangYuan: return {5};
        case XiuZhengZiZhai: return {2};
        case BuyPet: return {3};
        case QingChengDiTu: return {106};
        default: return {};
    }
}

// Checks all maps before anything is changed, so a sequence does not begin and then lack a later
// map. A type without listed maps passes.
bool hasMaps(MovieShowType type) {
    for (const int mapId : mapsOf(type)) {
        if (!GameHooks::instance->getMapById(mapId)) {
            log::warning("cut-scene {} needs map {}, which is not loaded; it does not start", static_cast<int>(type),
                         mapId);
            return false;
        }
    }
    return true;
}

}  // namespace

MovieShowTriggerInfo MovieShowDocInfo::triggerInfo() const {
    // The parameters are map, least x, greatest x, least y, greatest y: {6, 10, 20, 30, 40} means
    // map 6, x from 10 to 20 and y from 30 to 40.
    return {.docId = _id,
            .missionId = missionId,
            .mapId = paramAt(triggerParam, 0),
            .maxX = paramAt(triggerParam, 2),
            .minX = paramAt(triggerParam, 1),
            .maxY = paramAt(triggerParam, 4),
            .minY = paramAt(triggerParam, 3)};
}

MovieShowMgr* MovieShowMgr::getInstance() {
    static MovieShowMgr instance;
    return &instance;
}

void MovieShowMgr::initRunDocData(const Json& documents) {
    // All indexes are cleared with the documents, because they hold only ids that are looked up in
    // docInfoMap_.
    docInfoMap_.clear();
    getMissionDocMap_.clear();
    completeMissionDocMap_.clear();
    getMissionAreaDocMap_.clear();
    npcFriendshipDocMap_.clear();
    townLvDocMap_.clear();
    activityDocList_.clear();
    for (const Json& element : documents.items()) {
        MovieShowDocInfo document = readDocument(element);
        const int id = document._id;
        // For types 1, 2, 3 and 6 a later document with the same mission or level replaces the
        // earlier one, while types 5 and 7 collect every id. Other types are stored without an
        // index and can be reached only by their id.
        switch (document.triggerType) {
            case 1: getMissionDocMap_[document.missionId] = id; break;
            case 2: completeMissionDocMap_[document.missionId] = id; break;
            case 3: getMissionAreaDocMap_[document.missionId] = id; break;
            case 5: npcFriendshipDocMap_[document.npcId].push_back(id); break;
            case 6: townLvDocMap_[document.lvl] = id; break;
            case 7: activityDocList_.push_back(id); break;
            default: break;
        }
        // The document is moved from here, so its id was copied out beforehand.
        docInfoMap_[id] = std::move(document);
    }
}

const MovieShowDocInfo* MovieShowMgr::getDocInfobyId(int docId) const {
    const auto found = docInfoMap_.find(docId);
    // The pointer leads into the map and must not be kept across another initRunDocData.
    return found == docInfoMap_.end() ? nullptr : &found->second;
}

// Starting and resuming

void MovieShowMgr::startShow(int type) {
    stopAvatar();
    using enum MovieShowType;
    const auto show = static_cast<MovieShowType>(type);
    // Plays whatever document docId_ already names; startDocShow is the way to choose one.
    if (show == Document) {
        showType_ = type;
        stepIndex_ = 0;
        return runStepByDoc();
    }
    // Of the built-in sequences only these three start from here. For any other type the avatar is
    // stopped and nothing else happens.
    if (show == ChuDaoChangLeZhen || show == JiuZhuZhuangQi || show == SiLiaoFang) {
        startSequence(show);
    }
}

void MovieShowMgr::startSequence(MovieShowType type) {
    // Checked before the show state is touched, so a sequence that cannot start leaves a running
    // one as it was.
    if (!Player::instance || !hasMaps(type)) {
        return;
    }
    showType_ = static_cast<int>(type);
    // Built-in sequences count their steps from 1, documents from 0.
    stepIndex_ = 1;
    runBuiltIn();
}

void MovieShowMgr::startDocShow(int docId) {
    stopAvatar();
    showType_ = static_cast<int>(MovieShowType::Document);
    // The id has to be in place before runStepByDoc is called, and it stays after the show for
    // guideMovieStopHandle.
    docId_ = docId;
    stepIndex_ = 0;
    runStepByDoc();
}

void MovieShowMgr::goNextStep() {
    stepIndex_ = static_cast<std::int8_t>(stepIndex_ + 1);
    if (showType_ == static_cast<int>(MovieShowType::Document)) {
        // Cancels the increment above, so a document's step is run with the index it had before
        // the call. Only built-in sequences advance here.
        stepIndex_ = static_cast<std::int8_t>(stepIndex_ - 1);
        return runStepByDoc();
    }
    runBuiltIn();
}

// Only posts an event, so the step state is not touched on the worker. The listener bound in
// listenForWorkers then calls finishOneStep, which means the binding must exist before an arrival
// is posted.
void MovieShowMgr::finishOneStepFromWorker() { postEvent(kActorArrived); }

void MovieShowMgr::listenForWorkers() {
    workerArrivals_ = EventMgr::getInstance()->bindEvent(kActorArrived, [this](const Event&) { finishOneStep(); });
}

// docId_ is left alone, so guideMovieStopHandle can still tell which document was shown last.
void MovieShowMgr::clean() {
    showType_ = 0;
    stepIndex_ = 0;
    unrealNpcs_.clear();
    longUnrealNpcs_.clear();
}

void MovieShowMgr::guideMovieStopHandle() { tellGuides(docId_); }

// Triggers

bool MovieShowMgr::checkShowWhenGetMission(int missionId) {
    // A document that plays on taking the mission comes first; one tied to an area is considered
    // only when there is none.
    if (const auto found = getMissionDocMap_.find(missionId); found != getMissionDocMap_.end()) {
        startDocShow(found->second);
        return true;
    }
    const auto area = getMissionAreaDocMap_.find(missionId);
    if (area == getMissionAreaDocMap_.end()) {
        return false;
    }
    if (const MovieShowDocInfo* document = getDocInfobyId(area->second); document && !hasAreaForMission(missionId)) {
        armArea(*document);
    }
    // True means that the mission has an area document, even if its area was armed before and
    // nothing was added now.
    return true;
}

bool MovieShowMgr::checkShowWhenCompleteMission(int missionId) {
    const auto found = completeMissionDocMap_.find(missionId);
    if (found == completeMissionDocMap_.end()) {
        return false;
    }
    startDocShow(found->second);
    return true;
}

bool MovieShowMgr::checkShowByNpcFriendship(int npcId, int favor) {
    const auto found = npcFriendshipDocMap_.find(npcId);
    if (found == npcFriendshipDocMap_.end()) {
        return false;
    }
    bool armed = false;
    for (const int docId : found->second) {
        const MovieShowDocInfo* document = getDocInfobyId(docId);
        // Favour equal to the required friendship is enough: a document asking for 300 is passed
        // over at 299 and armed at 300.
        if (!document || isMissionFinished(document->missionId) || document->friendship > favor) {
            continue;
        }
        // Armed once: every favour change and every NPC list would otherwise add a record, and the show would
        // play and pay its favour once for each.
        const bool listed =
            areas() && std::ranges::any_of(*areas(), [docId](const auto& area) { return area.docId == docId; });
        if (!listed) {
            armArea(*document);
        }
        // Runs even when the area is already listed, and the result then also counts as armed.
        MissionSystem::getInstance()->startMission(document->missionId, false);
        armed = true;
    }
    return armed;
}

void MovieShowMgr::checkShowByTownLv(int townLevel) {
    for (const auto& [level, docId] : townLvDocMap_) {
        const MovieShowDocInfo* document = getDocInfobyId(docId);
        // Every level up to the present one qualifies, so a show missed at a lower level can still
        // be armed later.
        if (level > townLevel || !document || isMissionFinished(document->missionId)) {
            continue;
        }
        // A show that is already armed ends the whole check; the remaining documents are not
        // looked at in this call.
        if (!armWaitingCopy(*document)) {
            return;
        }
    }
}

void MovieShowMgr::checkShowByActivity() {
    // The window is given in seconds, hence the division. Both its ends belong to it.
    const std::int64_t now = engine::Clock::millis() / 1000;
    for (const int docId : activityDocList_) {
        const MovieShowDocInfo* document = getDocInfobyId(docId);
        if (!document || now < document->beginTime || now > document->endTime ||
            isMissionFinished(document->missionId)) {
            continue;
        }
        if (!armWaitingCopy(*document)) {
            return;
        }
    }
}

// Starts the mission, then arms the area and sets up a long-lived copy of the NPC at the
// document's place, with the NPC's switch locked. Returns false when the mission already has an
// area, which keeps a repeated check from adding a second copy.
bool MovieShowMgr::armWaitingCopy(const MovieShowDocInfo& document) {
    MissionSystem::getInstance()->startMission(document.missionId, false);
    if (hasAreaForMission(document.missionId)) {
        return false;
    }
    armArea(document);
    lockNpcSwitch(document.npcId, true);
    createUnrealNpcLong(document.npcId, document.posx, document.posy, document.mapId);
    return true;
}

void MovieShowMgr::armArea(const MovieShowDocInfo& document) {
    // Without an avatar there is no list to add to, and the area is dropped.
    if (areas()) {
        areas()->push_back(document.triggerInfo());
    }
}

bool MovieShowMgr::hasAreaForMission(int missionId) const {
    // Also false when there is no avatar, so false does not prove that an area can be added.
    return areas() &&
           std::ranges::any_of(*areas(), [missionId](const auto& area) { return area.missionId == missionId; });
}

// The result belongs to the list and must not be kept past clean(), which empties it. When several
// actors share an id, the first is returned.
UnrealNpc* MovieShowMgr::findUnrealNpc(int npcId) const {
    const auto found = std::ranges::find_if(unrealNpcs_, [npcId](const auto& actor) { return actor->npcId == npcId; });
    return found == unrealNpcs_.end() ? nullptr : found->get();
}

UnrealNpc* MovieShowMgr::findLongUnrealNpc(int npcId) const {
    const auto found =
        std::ranges::find_if(longUnrealNpcs_, [npcId](const auto& actor) { return actor->npcId == npcId; });
    return found == longUnrealNpcs_.end() ? nullptr : found->get();
}

}  // namespace kyv
