// Where the loader's requests go, and how they are signed.
#include "engine/io/Gzip.h"
#include "engine/io/Settings.h"
#include "foundation/Sha1.h"
#include "foundation/TrustedAuthorities.h"
#include "foundation/Utilities.h"
#include "net/Endpoints.h"
#include "net/storage/DataRetriever.h"

namespace kyv {
namespace {

const std::string kTableBucket = "/kyv-ds/kyv-pelvor-ds";
const std::string kUpdateBucket = "/kyv-ds/kyv-local-ds/";

std::string host(const char* key) {
    std::string address = settings::getString(key);
    address.erase(address.find_last_not_of('/') + 1);
    return address;
}

std::string dataServer() { return host(setting::kUtilServer) + "/util"; }
std::string dataServerDisk() { return host(setting::kDiskServer) + "/kyv-pelvor-ds"; }

/// The value of the Authorization header for a GET of `path`, bucket included.
std::string authorizationFor(const std::string& path, const std::string& date) {
    const CSHA1::Digest digest =
        CHMAC_SHA1().HMAC_SHA1(fmt::format("GET&{}&{}", path, date), settings::getString(setting::kStorageKey));
    return fmt::format("UPYUN {}:{}", settings::getString(setting::kStorageOperator),
                       b64encode(std::string(digest.begin(), digest.end())));
}

}  // namespace

void DataRetriever::sendRequest(net::HttpRequest request, ReplyHandler onReply) {
    request.caFile = trustedAuthorities();
    http_.send(std::move(request), std::move(onReply));
}

void DataRetriever::httpGetSendUpyun(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers) {
    const std::string date = currentTimeRfc1123();
    headers.push_back("Authorization: " + authorizationFor(kTableBucket + path, date));
    headers.push_back("Date: " + date);
    sendRequest({host(setting::kStorage) + kTableBucket + path, "GET", std::move(headers)}, std::move(onReply));
}

void DataRetriever::getYunPanHeader(const std::string& path, std::string& authorization, std::string& date) const {
    date = currentTimeRfc1123();
    authorization = authorizationFor(kUpdateBucket + path, date);
}

std::string DataRetriever::archiveFolderUrl() const {
    const std::string own = host(setting::kArchiveServer);
    return own.empty() ? host(setting::kStorage) + kUpdateBucket + "zip/" : own + "/zip/";
}

std::string DataRetriever::getIpHead() const { return dataServer(); }

void DataRetriever::httpPostSend(const std::string& path, const std::string& body, ReplyHandler onReply,
                                 net::HttpHeaders headers) {
    sendRequest({dataServer() + path, "POST", std::move(headers), body}, std::move(onReply));
}

void DataRetriever::httpPatchSend(const std::string& path, const std::string& body, ReplyHandler onReply,
                                  net::HttpHeaders headers) {
    sendRequest({dataServer() + path, "PATCH", std::move(headers), body}, std::move(onReply));
}

void DataRetriever::httpGetSend(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers) {
    sendRequest({dataServer() + path, "GET", std::move(headers)}, std::move(onReply));
}

void DataRetriever::httpGetSendDisk(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers) {
    sendRequest({dataServerDisk() + path, "GET", std::move(headers)}, std::move(onReply));
}

void DataRetriever::httpGetSendWithCache(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers,
                                         const DataGetEntry::Parser& parser) {
    if (!serveFromCache(path, parser)) {
        httpGetSend(path, std::move(onReply), std::move(headers));
    }
}

void DataRetriever::httpGetSendWithCacheDisk(const std::string& path, ReplyHandler onReply, net::HttpHeaders headers,
                                             const DataGetEntry::Parser& parser) {
    if (!serveFromCache(path, parser)) {
        httpGetSendDisk(path + ".json", std::move(onReply), std::move(headers));
    }
}

void DataRetriever::generic200Callback(const net::HttpResponse& response) {
    if (response.status != 200) {
        log::warning("responseCode: {}", response.status);
    }
}

std::optional<std::string> DataRetriever::processResponse(const net::HttpResponse& response) {
    return gzip::looksCompressed(response.body) ? gzip::decompress(response.body) : response.body;
}

}  // namespace kyv
