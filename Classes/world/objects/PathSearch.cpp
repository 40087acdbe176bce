#include "world/objects/PathSearch.h"

#include <utility>

#include "engine/scene/Scheduler.h"

namespace kyv {
namespace {

std::atomic<int> searchesUnderWay = 0;

}  // namespace

PathSearch::PathSearch(Work work) {
    ++searchesUnderWay;
    thread_ = std::thread([work = std::move(work), cancelled = cancelled_]() mutable {
        Outcome outcome = std::exchange(work, nullptr)(*cancelled);
        if (outcome && !*cancelled) {
            engine::scheduler::post([outcome = std::move(outcome), cancelled] {
                if (!*cancelled) {
                    outcome();
                }
            });
        }
        --searchesUnderWay;
    });
}

PathSearch::~PathSearch() {
    cancel();
    thread_.join();
}

int PathSearch::running() { return searchesUnderWay; }

}  // namespace kyv
