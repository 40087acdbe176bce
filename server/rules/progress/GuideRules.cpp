// What the server keeps of the context guides: how often each has run, and which picture-book tips have paid.

#include <map>
#include <ranges>
#include <set>
#include <string_view>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"

namespace server {

/// One guide's record, as the client last told it.
struct GuideRecord {
    int progress = 0;
    int count = 0;
    int maxCount = 0;

    void fields(auto& field) { field("progress", progress)("count", count)("maxCount", maxCount); }
};

struct GuideRecords {
    static constexpr std::string_view kSection = "guides";

    /// By guide id.
    std::map<int, GuideRecord> records;
    /// The picture-book tips whose jade has been paid.
    std::set<int> tipsPaid;

    void fields(auto& field) { field("records", records)("tipsPaid", tipsPaid); }
};

namespace {

/// The client's table of maxima has one entry for each of these ids.
constexpr int kLastGuideId = 85;
/// The client keeps a record's numbers in a byte each.
constexpr int kLargestCount = 255;
constexpr int kTipJade = 5;

void listRecords(Request& request) {
    Json list = Json::array();
    for (const auto& [id, record] : request.read<GuideRecords>().records) {
        list.push(Json::object(
            {{"id", id}, {"progress", record.progress}, {"count", record.count}, {"maxCount", record.maxCount}}));
    }
    request.reply(list);
}

void storeRecord(Request& request) {
    const int id = request.arguments.integer();
    const int progress = request.arguments.integer();
    const int count = request.arguments.integer();
    const int maxCount = request.arguments.integer();
    require(id >= 0 && id <= kLastGuideId, "no such guide");
    require(progress == 0 || progress == 1, "a guide runs or it does not");
    require(maxCount >= 0 && maxCount <= kLargestCount, "the maximum is out of range");
    require(count >= 0 && count <= maxCount, "the count is out of range");
    request.edit<GuideRecords>().records[id] = {.progress = progress, .count = count, .maxCount = maxCount};
}

/// The client adds the jade itself as the book closes, so nothing is answered.
void payTip(Request& request) {
    const int tipId = request.arguments.integer();
    const auto tips = request.tables.file("package/guideInfo.json").items();
    require(std::ranges::any_of(tips, [tipId](const Json& tip) { return tip["id"].asInt() == tipId; }), "no such tip");
    require(request.edit<GuideRecords>().tipsPaid.insert(tipId).second, "the tip has paid already");
    addJade(request, kTipJade);
}

}  // namespace

void addGuideRules(Rules& rules) {
    rules.on(Command::SetNoviceGuide, storeRecord);
    rules.on(Command::GetNoviceGuide, listRecords);
    rules.on(Command::GetPromptGuidanceRewards, payTip);
}

}  // namespace server
