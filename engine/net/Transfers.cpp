/*
 * Runs HTTP requests on one network thread over a curl multi handle and brings the results back to
 * the main thread. Starting a transfer files its callbacks in the owner's map under a new id; the
 * thread gets the request, the id and a weak pointer to that map. Progress and outcome are posted
 * to the scheduler, where the id finds the callbacks again. Destroying the map is what cancels:
 * the thread drops transfers without an owner, and news already posted finds nobody to call.
 */
#include "engine/net/Transfers.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <fstream>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/net/Tally.h"
#include "engine/scene/Scheduler.h"

namespace engine::net {
namespace {

constexpr long kConnectSeconds = 30;
constexpr long kSilentSeconds = 60;
constexpr long kMaxRedirects = 5;
// 256 << 20 is 268,435,456 bytes. It binds only bodies kept in memory, not those written to a
// file.
constexpr std::size_t kMaxBodyBytes = std::size_t{256} << 20;

/// One request. The network thread has it to itself once it is handed over.
class Transfer {
public:
    Transfer(HttpRequest request, std::filesystem::path destination, std::weak_ptr<Transfers::Waiting> owner,
             std::uint64_t id)
        : request_(std::move(request)), destination_(std::move(destination)), owner_(std::move(owner)), id_(id) {}

    // The handle must have left the multi handle by now, and the headers go after the handle that
    // points to them. A kept file has been renamed already, so the removal finds only the remains
    // of an unfinished one.
    ~Transfer() {
        curl_easy_cleanup(handle_);
        curl_slist_free_all(headers_);
        if (!destination_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(partialFile(), ignored);
        }
    }

    CURL* handle() const { return handle_; }
    bool abandoned() const { return owner_.expired(); }

    // Curl keeps pointers to the body, the headers, the error buffer and this object, so the
    // transfer must stay where it is from here on. It does, because splicing a list relinks nodes
    // without moving them.
    void prepare() {
        if (!destination_.empty()) {
            std::error_code ignored;  // Shows as a failed write.
            std::filesystem::create_directories(destination_.parent_path(), ignored);
            file_.open(partialFile(), std::ios::binary);
        }
        for (const std::string& line : request_.headers) {
            headers_ = curl_slist_append(headers_, line.c_str());
        }
        handle_ = curl_easy_init();
        set(CURLOPT_URL, request_.url.c_str());
        set(CURLOPT_HTTPHEADER, headers_);
        // A redirect is followed only for GET; a POST answered with 302 ends with that status. A
        // request that starts with https may not be led to plain http. The body's size is set
        // because curl would otherwise stop at a zero byte.
        if (request_.method != "GET") {
            set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
            set(CURLOPT_POSTFIELDS, request_.body.data());
        } else {
            set(CURLOPT_FOLLOWLOCATION, 1L);
            set(CURLOPT_MAXREDIRS, kMaxRedirects);
            set(CURLOPT_REDIR_PROTOCOLS_STR, request_.url.starts_with("https") ? "https" : "http,https");
        }
        if (!request_.caFile.empty()) {
            set(CURLOPT_CAINFO, request_.caFile.c_str());
            set(CURLOPT_CAPATH, nullptr);
        }
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_PROXY, "");  // The sockets go direct too.
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, kSilentSeconds);
        set(CURLOPT_ERRORBUFFER, error_.data());
        set(CURLOPT_OPENSOCKETFUNCTION, &Transfer::openSocket);
        set(CURLOPT_WRITEFUNCTION, &Transfer::onData);
        set(CURLOPT_WRITEDATA, this);
    }

    // Posts only when bytes have arrived since the last report. Curl gives -1 for an unknown
    // length, which reaches the callback as 0.
    void reportProgress() {
        if (destination_.empty() || received_ == reported_) {
            return;
        }
        reported_ = received_;
        curl_off_t expected = 0;
        curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        scheduler::post([owner = owner_, id = id_, received = received_, expected] {
            const auto waiting = owner.lock();
            if (waiting && waiting->contains(id)) {
                waiting->at(id).onProgress(received, std::max<std::int64_t>(expected, 0));
            }
        });
    }

    // Only a 200 moves the file into place. After a 404 the outcome has the status and no error,
    // and the destructor removes the partial file. A file that can't be kept turns curl's success
    // into a write error.
    void finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && status == 200 && !destination_.empty() && !keepFile()) {
            code = CURLE_WRITE_ERROR;
        }
        Transfers::Outcome outcome{.transportCode = code};
        if (code == CURLE_OK) {
            outcome.response = {.status = static_cast<int>(status), .body = std::move(body_)};
        } else {
            outcome.response.error = error_[0] ? error_.data() : curl_easy_strerror(code);
        }
        scheduler::post([owner = owner_, id = id_, outcome = std::move(outcome)] {
            if (const auto waiting = owner.lock()) {
                // Taken out before the call, so the callbacks outlive whatever `onEnd` does, even
                // destroying the owner.
                if (const auto entry = waiting->extract(id)) {
                    entry.mapped().onEnd(outcome);
                }
            }
        });
    }

private:
    template <class Value>
    void set(CURLoption option, Value value) {
        curl_easy_setopt(handle_, option, value);
    }

    std::filesystem::path partialFile() const { return destination_.string() + ".part"; }

    // Closing flushes, and the stream remembers a failed open, write or flush, so one check covers
    // them all. The rename comes last, so the destination gets the file only once it is complete.
    bool keepFile() {
        file_.close();
        std::error_code error;
        if (file_) {
            std::filesystem::rename(partialFile(), destination_, error);
        }
        return file_ && !error;
    }

    /// Close-on-exec from the start, so that a process that the game starts does not keep the server's side open.
    static curl_socket_t openSocket(void*, curlsocktype, curl_sockaddr* address) {
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    // Returning less than `size` makes curl end the transfer with a write error; 0 is how the body
    // limit and a failed write stop it.
    static std::size_t onData(char* data, std::size_t, std::size_t size, void* user) {
        Transfer& self = *static_cast<Transfer*>(user);
        self.received_ += static_cast<std::int64_t>(size);
        if (self.destination_.empty()) {
            return self.body_.append(data, size).size() <= kMaxBodyBytes ? size : 0;
        }
        return self.file_.write(data, static_cast<std::streamsize>(size)) ? size : 0;
    }

    Tally tally_;
    HttpRequest request_;
    std::filesystem::path destination_;
    std::weak_ptr<Transfers::Waiting> owner_;
    std::uint64_t id_;

    CURL* handle_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::array<char, CURL_ERROR_SIZE> error_{};
    std::string body_;
    std::ofstream file_;
    std::int64_t received_ = 0;
    std::int64_t reported_ = 0;
};

class TransferThread {
public:
    TransferThread() {
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    }

    // The flag is set before the wakeup, or the thread could sleep out another poll. It uses the
    // multi handle until it ends, hence the join before the cleanup.
    ~TransferThread() {
        stopping_ = true;
        wake();
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void add(std::list<Transfer> transfers) {
        {
            const std::scoped_lock lock(mutex_);
            handedOver_.splice(handedOver_.end(), transfers);
        }
        wake();
    }

    // A wakeup sent while the thread is busy is not lost: curl makes the next poll return at once.
    void wake() { curl_multi_wakeup(multi_); }

private:
    void run() {
        constexpr int kIdleMillis = 1000;
        while (!stopping_) {
            dropIf([](const Transfer& transfer) { return transfer.abandoned(); });
            startNew();
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            // Before the endings, so that a file's last bytes are posted ahead of its outcome.
            for (Transfer& transfer : running_) {
                transfer.reportProgress();
            }
            finishEnded();
            curl_multi_poll(multi_, nullptr, 0, kIdleMillis, nullptr);
        }
        dropIf([](const Transfer&) { return true; });
    }

    void startNew() {
        const std::scoped_lock lock(mutex_);
        handedOver_.remove_if([](const Transfer& transfer) { return transfer.abandoned(); });
        for (Transfer& transfer : handedOver_) {
            transfer.prepare();
            curl_multi_add_handle(multi_, transfer.handle());
        }
        running_.splice(running_.end(), handedOver_);
    }

    void finishEnded() {
        int left = 0;
        // The lambda copies what it needs, since the message need not survive the removal of its
        // handle.
        while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            dropIf([ended = message->easy_handle, code = message->data.result](Transfer& transfer) {
                if (transfer.handle() == ended) {
                    transfer.finish(code);
                }
                return transfer.handle() == ended;
            });
        }
    }

    void dropIf(const std::function<bool(Transfer&)>& done) {
        running_.remove_if([&](Transfer& transfer) {
            const bool drop = done(transfer);
            if (drop) {
                curl_multi_remove_handle(multi_, transfer.handle());
            }
            return drop;
        });
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::list<Transfer> handedOver_;
    std::list<Transfer> running_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

/// A plain pointer, because clients that are statics may look at it after the thread has been stopped at exit.
TransferThread* transferThread = nullptr;

TransferThread& startedThread() {
    // The thread posts to the scheduler and uses the TLS library, so it must be stopped before either goes.
    [[maybe_unused]] static const int stopsAtExit =
        (scheduler::hasPosted(), curl_global_init(CURL_GLOBAL_DEFAULT), std::atexit(stopTransferThread));
    if (!transferThread) {
        transferThread = new TransferThread;
    }
    return *transferThread;
}

}  // namespace

void stopTransferThread() { delete std::exchange(transferThread, nullptr); }

Transfers::Transfers() : waiting_(std::make_shared<Waiting>()) {}

// The map goes first, so that the woken thread finds its transfers abandoned; unwoken, it could
// notice up to a second later.
Transfers::~Transfers() {
    const bool anyRunning = !waiting_->empty();
    waiting_.reset();
    if (anyRunning && transferThread) {
        transferThread->wake();
    }
}

void Transfers::start(HttpRequest request, std::filesystem::path destination, Callbacks callbacks) {
    waiting_->emplace(++nextId_, std::move(callbacks));
    std::list<Transfer> one;
    one.emplace_back(std::move(request), std::move(destination), waiting_, nextId_);
    startedThread().add(std::move(one));
}

}  // namespace engine::net
