// The loading pass: the listing, the queue and the cache decision.
#include "net/storage/DataRetriever.h"

#include <optional>

#include "actors/cutscenes/MovieShowMgr.h"
#include "core/screens/popups/CommomPopView.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Sha256.h"
#include "engine/scene/Scheduler.h"
#include "engine/script/Script.h"
#include "foundation/Fields.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/storage/ConfigTables.h"
#include "net/storage/TableCache.h"
#include "systems/mailbox/MailBoxSystem.h"

namespace kyv {
namespace {

constexpr std::string_view kListingPath = "/";
constexpr std::string_view kExtension = ".json";
constexpr std::string_view kFolderKind = "F";
constexpr int kAttemptsBeforeAsking = 3;
constexpr float kRetrySeconds = 1;

const net::HttpHeaders textHeaderList{"content-type: text/plain; charset=UTF-8", "accept: text/plain; charset=UTF-8",
                                      "Accept-Encoding: gzip"};

std::string tableName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

/// 64 hexadecimal digits in lower case, as the listing writes a SHA-256.
bool isDigest(const std::string& text) {
    return text.size() == 64 &&
           std::ranges::all_of(text, [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process, even one that ended in the
// middle of its download, counts and waits for its own files only.
void DataRetriever::init() {
    static std::optional<DataRetriever> loader;
    instance = &loader.emplace();
}

DataRetriever* DataRetriever::getInstance() {
    if (!instance) {
        init();
    }
    return instance;
}

void DataRetriever::getVersionList() {
    addMaxCounter(1);
    const auto parser = [this](const std::string& text, const Json&) { parseVersionList(text); };
    download({std::string(kListingPath), "getVersionList", {}, parser}, 1);
}

void DataRetriever::parseVersionList(const std::string& text) {
    for (std::string_view line : Fields(text, '\n')) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const Fields fields(line, '\t');  // Name, kind, bytes, version, digest.
        const std::string& file = fields[0];
        const std::optional<std::int64_t> version = parseInt64(fields[3]);
        // A folder's line has no byte count to hold a copy to.
        const std::optional<std::int64_t> bytes = fields[1] == kFolderKind ? std::nullopt : parseInt64(fields[2]);
        // The name loses its last five characters, ".json"; a shorter one, such as a folder's, is taken whole.
        const std::string name =
            file.size() < kExtension.size() ? file : file.substr(0, file.size() - kExtension.size());
        if (version && *version >= 0 && !name.empty()) {
            dataVersionMap_[name] = {
                .version = static_cast<std::uint64_t>(*version),
                .bytes = bytes && *bytes >= 0 ? std::optional(static_cast<std::size_t>(*bytes)) : std::nullopt,
                .digest = isDigest(fields[4]) ? fields[4] : std::string()};
        }
    }
}

void DataRetriever::getAllTables() {
    for (const ConfigTable& table : configTables()) {
        getTable(table);
    }
}

void DataRetriever::getTable(const ConfigTable& table) {
    queue({table.path, table.logTag ? table.logTag : table.getter, table.asText ? textHeaderList : net::HttpHeaders{},
           table.parse, table.root});
}

void DataRetriever::getHttpDataWithLua(const std::string& path, const std::string& name) { queue({path, name}); }

void DataRetriever::queue(DataGetEntry entry) {
    requestQueue_.push_back(std::move(entry));
    ++maxCounter;
}

bool DataRetriever::checkComplete() {
    if (nowCounter >= maxCounter) {
        return true;
    }
    while (nowCounter >= issuedCounter && !requestQueue_.empty()) {
        const DataGetEntry entry = std::move(requestQueue_.front());
        requestQueue_.pop_front();
        ++issuedCounter;
        httpGetSendWithCacheUpyun(entry.path, replyHandlerFor(entry, 1), entry.headers, entry.callback, entry.root);
    }
    return false;
}

void DataRetriever::httpGetSendWithCacheUpyun(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers,
                                              const DataGetEntry::Parser& parser, TableRoot root) {
    if (serveFromCache(path, parser, root)) {
        return;
    }
    httpGetSendUpyun(path + kExtension.data(), std::move(onReply), std::move(headers));
    if (tableName(path) == "NewArrival" && MailBoxSystem::instance) {
        MailBoxSystem::instance->setNewArrival(true);
    }
}

bool DataRetriever::serveFromCache(const std::string& path, const DataGetEntry::Parser& parser, TableRoot root) {
    const auto listed = dataVersionMap_.find(tableName(path));
    if (listed == dataVersionMap_.end()) {
        return false;
    }
    const auto& [name, file] = *listed;
    const std::optional<std::string> text = tableCache::read(name, file.version, file.bytes, file.digest);
    const std::optional<Json> table = text ? Json::tryParse(*text) : std::nullopt;
    if (text && !(table && hasRoot(*table, root))) {
        log::warning("the cached table {} is not its table; it is downloaded again", name);
    }
    if (!table || !hasRoot(*table, root)) {
        return false;
    }
    finish(path, *text, *table, parser);
    return true;
}

void DataRetriever::download(const DataGetEntry& entry, int attempt) {
    httpGetSendUpyun(entry.path == kListingPath ? entry.path : entry.path + kExtension.data(),
                     replyHandlerFor(entry, attempt), entry.headers);
}

DataRetriever::ReplyHandler DataRetriever::replyHandlerFor(const DataGetEntry& entry, int attempt) {
    return [=, this](const net::HttpResponse& response) { genericDataProcCallback(response, entry, attempt); };
}

void DataRetriever::genericDataProcCallback(const net::HttpResponse& response, const DataGetEntry& entry, int attempt) {
    const std::optional<std::string> text = response.status == 200 ? processResponse(response) : std::nullopt;
    if (!text) {
        log::warning("{} failed, responseCode: {} {}", entry.name, response.status, response.error);
        return retryOrAsk(entry, attempt);
    }
    const auto listed = dataVersionMap_.find(tableName(entry.path));
    if (listed != dataVersionMap_.end() && !listed->second.digest.empty() &&
        sha256::hex(*text) != listed->second.digest) {
        log::warning("{} failed: the table is not the one listed", entry.name);
        return retryOrAsk(entry, attempt);
    }
    log::info("{}: {}", entry.name, *text);
    if (listed != dataVersionMap_.end()) {
        tableCache::write(listed->first, listed->second.version, *text);
    }
    finish(entry.path, *text, Json::parse(*text), entry.callback);
}

void DataRetriever::finish(const std::string& path, const std::string& text, const Json& table,
                           const DataGetEntry::Parser& parser) {
    rawTextMap_[path] = text;
    if (parser) {
        parser(text, table);
    }
    ++nowCounter;
}

void DataRetriever::retryOrAsk(const DataGetEntry& entry, int attempt) {
    if (attempt < kAttemptsBeforeAsking) {
        return scheduler::after({}, kRetrySeconds, [=, this] { download(entry, attempt + 1); });
    }
    if (auto* prompt = UIViewMgr::getInstance()->showView<CommomPopView>(UINAME::CommomPop)) {
        prompt->setZ(uiDepth::kAboveLoading);
        prompt->setContent("下载游戏数据失败，请检查网络后重试。", 1);
        prompt->setClosesOnBackgroundTouch(false);
        prompt->setOkButtonCallBack([=, this] { download(entry, 1); });
    }
}

float DataRetriever::getPercent() const {
    return maxCounter > 0 ? static_cast<float>(nowCounter) / static_cast<float>(maxCounter) * 100 : 0;
}

void DataRetriever::addMaxCounter(int count) {
    issuedCounter += count;
    maxCounter += count;
}

void DataRetriever::addNowCounter(int count) { nowCounter += count; }

std::string DataRetriever::getData(const std::string& path) const {
    const auto entry = rawTextMap_.find(path);
    return entry == rawTextMap_.end() ? "" : entry->second;
}

void DataRetriever::getDataByLuaWhenGameInit() {
    script::executeString("gLuaGlobal.DataRetriever:onGameInit()");
    MovieShowMgr::getInstance()->initRunDocData(Json::parse(files::read("MovieShowData.json").value_or("")));
}

}  // namespace kyv
