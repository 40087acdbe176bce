#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpClient.h"
#include "foundation/Common.h"
#include "net/storage/ConfigTables.h"

namespace engine {
class Json;
}

namespace kyv {

/// One table waiting to be loaded.
struct DataGetEntry {
    using Parser = std::function<void(const std::string& text, const Json& table)>;

    std::string path;  ///< Below the bucket, with a leading "/" and no extension.
    std::string name;  ///< Its tag in the log.
    net::HttpHeaders headers;
    Parser callback;  ///< May be empty.
    TableRoot root = TableRoot::Any;
};

/// Loads the configuration tables from the storage bucket or their cached copies, and asks the bucket for updates.
/// Main thread.
class DataRetriever {
public:
    using ReplyHandler = net::HttpClient::Callback;

    static inline DataRetriever* instance = nullptr;
    static void init();
    static DataRetriever* getInstance();

    // The loading pass.
    int nowCounter = 0;     ///< Requests finished.
    int issuedCounter = 0;  ///< Requests started.
    int maxCounter = 0;     ///< Requests expected.

    /// Asks for the tables' versions. No queued table starts before the answer.
    void getVersionList();
    /// Queues all the game's tables, in the order in which they must be parsed.
    void getAllTables();
    void getTable(const ConfigTable& table);
    /// Starts what is queued, one download at a time. True when everything expected has finished. A download that
    /// keeps failing opens a prompt to try again.
    bool checkComplete();
    /// 0 to 100.
    float getPercent() const;

    // For scripts.
    void addMaxCounter(int count);
    void addNowCounter(int count);
    /// Queues a table that has no parser.
    void getHttpDataWithLua(const std::string& path, const std::string& name);
    /// The text of a table that has loaded, by its path; otherwise empty.
    std::string getData(const std::string& path) const;
    std::string getIpHead() const;
    void getDataByLuaWhenGameInit();

    // Updates. The checks end in an offer, a download or `MainGame::finishPatchCheck`.
    bool autoDownloadSo = false;
    void checkPatchVersion();
    void checkSoVersion();
    /// The values of the two headers that sign `path` in the update bucket.
    void getYunPanHeader(const std::string& path, std::string& authorization, std::string& date) const;
    /// Ends in "zip/".
    std::string archiveFolderUrl() const;

    // Requests.
    void httpGetSendUpyun(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers);
    void httpPostSend(const std::string& path, const std::string& body, ReplyHandler onReply, net::HttpHeaders headers);
    void httpPatchSend(const std::string& path, const std::string& body, ReplyHandler onReply,
                       net::HttpHeaders headers);
    void httpGetSend(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers);
    void httpGetSendDisk(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers);
    /// These three hand a current cached copy to `parser` and count it; without one they send the request. A copy is
    /// current when its version is the listing's, it has the listing's size and digest, and it holds what `root` says.
    void httpGetSendWithCacheUpyun(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers,
                                   const DataGetEntry::Parser& parser, TableRoot root = TableRoot::Any);
    void httpGetSendWithCache(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers,
                              const DataGetEntry::Parser& parser);
    void httpGetSendWithCacheDisk(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers,
                                  const DataGetEntry::Parser& parser);
    static void generic200Callback(const net::HttpResponse& response);
    /// The body, inflated when it is gzip data. Nothing when that is damaged.
    static std::optional<std::string> processResponse(const net::HttpResponse& response);

    // Diagnostics that nobody collects.
    void saveDebugData(const std::string& /*text*/, std::int64_t /*size*/) {}
    void saveDeviceGlExtData(const std::string& /*text*/, std::int64_t /*size*/) {}

private:
    void queue(DataGetEntry entry);
    ReplyHandler replyHandlerFor(const DataGetEntry& entry, int attempt);
    void genericDataProcCallback(const net::HttpResponse& response, const DataGetEntry& entry, int attempt);
    void download(const DataGetEntry& entry, int attempt);
    void retryOrAsk(const DataGetEntry& entry, int attempt);
    bool serveFromCache(const std::string& path, const DataGetEntry::Parser& parser, TableRoot root = TableRoot::Any);
    void finish(const std::string& path, const std::string& text, const Json& table,
                const DataGetEntry::Parser& parser);
    void parseVersionList(const std::string& text);
    void pathProcCallback(const net::HttpResponse& response);
    void soProcCallback(const net::HttpResponse& response);
    void takeLibraryAhead(const net::HttpResponse& response);
    void sendRequest(net::HttpRequest request, ReplyHandler onReply);

    net::HttpClient http_;
    std::deque<DataGetEntry> requestQueue_;
    std::unordered_map<std::string, std::string> rawTextMap_;
    /// What the listing says of a file.
    struct Listed {
        std::uint64_t version = 0;
        std::optional<std::size_t> bytes;
        /// SHA-256 in hexadecimal; empty when the listing gives none.
        std::string digest;
    };
    std::unordered_map<std::string, Listed> dataVersionMap_;
    /// The library's version file, asked for with the patch's before the library check needs it.
    struct LibraryAhead {
        bool asked = false;
        /// The library check has started and waits for this answer.
        bool awaited = false;
        std::optional<net::HttpResponse> reply;
    };
    LibraryAhead libraryAhead_;
};

}  // namespace kyv
