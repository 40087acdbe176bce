#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct evp_pkey_st;
struct ssl_ctx_st;

namespace test {

/// A fresh Ed25519 key.
class SigningKey {
public:
    SigningKey();
    std::string publicPem() const;
    std::string sign(std::string_view message) const;
    evp_pkey_st* get() const { return key_.get(); }

private:
    std::shared_ptr<evp_pkey_st> key_;
};

/// A server that does what a test tells it: it answers HTTP from a table and takes WebSocket connections on any path.
/// It shares no code with the engine's clients.
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string head;  ///< All lines before the body.
        std::string body;
    };
    struct Reply {
        std::string body;
        int status = 200;
        /// Promised in the header and never sent.
        std::size_t missingBytes = 0;
    };

    /// With a `certificateFile` it speaks TLS as "localhost", and writes there the authority that vouches for it.
    explicit LoopbackServer(const std::filesystem::path& certificateFile = {});
    ~LoopbackServer();

    std::string url(std::string_view scheme, std::string_view path = "", std::string_view host = "localhost") const;

    /// Any other path gets 404.
    void serve(const std::string& path, Reply reply);
    /// The HTTP requests, and the WebSocket messages, that have come since the last call.
    std::vector<Request> takeRequests();
    std::vector<std::string> takeMessages();
    /// How each TLS connection that a close frame ended has ended since the last call: "told" when the client said
    /// that it closed before it let the connection go, "cut" when it did not.
    std::vector<std::string> takeEndings();

    /// These three act on the newest WebSocket connection.
    void push(const std::string& message);
    /// Written as they stand, for frames that a test puts together by hand.
    void pushBytes(std::string bytes);
    void drop();

private:
    class Connection;
    void acceptConnections();
    void answer(Connection& connection, const Request& request);
    void converse(Connection& connection, const Request& request);

    int listener_;
    int port_ = 0;
    std::shared_ptr<ssl_ctx_st> tls_;
    std::atomic<bool> stopping_ = false;

    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<std::string> messages_;
    std::vector<std::string> endings_;
    std::vector<std::string> outbox_;  ///< Whole frames, or the bytes of `pushBytes`.
    int newestSocket_ = 0;
    bool dropping_ = false;

    std::jthread acceptor_;
};

}  // namespace test
