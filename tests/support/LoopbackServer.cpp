/*
 * Serves HTTP and WebSocket clients on the loopback address, in plain text or over TLS with a
 * certificate made on the spot. One thread accepts connections and gives each its own thread,
 * which reads a request and goes on either to a single reply or to a WebSocket loop. The test
 * reaches those threads through tables and queues under `mutex_`: replies and outgoing bytes go
 * in, while requests, messages and endings come out. Reads wait in polls of a millisecond, so that
 * they notice `stopping_` and the destructor can join.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace test {
namespace {

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Runs an OpenSSL writer against a memory BIO. The data pointer belongs to the BIO and has no
// terminating zero, so the bytes are copied out by length before the BIO is freed.
std::string written(const std::function<void(BIO*)>& write) {
    const std::shared_ptr<BIO> memory(BIO_new(BIO_s_mem()), BIO_free);
    write(memory.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &data);
    return {data, static_cast<std::size_t>(size)};
}

std::shared_ptr<SSL_CTX> makeIdentity(const std::filesystem::path& certificateFile) {
    const SigningKey key;
    const std::shared_ptr<X509> certificate(X509_new(), X509_free);
    X509* cert = certificate.get();
    X509_set_version(cert, X509_VERSION_3);
    // Valid from an hour ago for an hour to come, which leaves room for clocks that differ a
    // little.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC, bytes("localhost"), -1, -1, 0);
    // Subject and issuer are the same, so the certificate vouches for itself and a client can load
    // the file as its authority.
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    X509_set_pubkey(cert, key.get());
    X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "DNS:localhost");
    X509_add_ext(cert, names, -1);
    X509_EXTENSION_free(names);
    // Signing comes last because the signature covers all the fields set above. The digest is null
    // since Ed25519 takes none.
    X509_sign(cert, key.get(), nullptr);
    std::ofstream(certificateFile) << written([cert](BIO* out) { PEM_write_bio_X509(out, cert); });

    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    // The context takes its own references to the certificate and the key, so both locals may go
    // when this returns.
    SSL_CTX_use_certificate(context.get(), cert);
    SSL_CTX_use_PrivateKey(context.get(), key.get());
    return context;
}

// Waits up to one millisecond, which keeps the loops that call it from spinning. A hangup or an
// error also counts as input, so the read that follows gets to see it.
bool hasInput(int descriptor) {
    pollfd watched{descriptor, POLLIN};
    return poll(&watched, 1, 1) > 0;
}

std::string headerValue(const std::string& head, const std::string& name) {
    const std::size_t line = head.find("\r\n" + name + ": ");
    // The 4 stands for the line break before the name and the colon and space after it. The name
    // must match in case, and a missing header gives an empty string.
    const std::size_t value = line + name.size() + 4;
    return line == head.npos ? "" : head.substr(value, head.find('\r', value) - value);
}

std::string acceptValue(const std::string& key) {
    const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest;
    SHA1(bytes(text), text.size(), digest.data());
    // Base64 turns the 20 bytes of the digest into 28 characters, and EVP_EncodeBlock adds a zero,
    // which the return leaves out.
    std::array<unsigned char, 29> encoded;
    EVP_EncodeBlock(encoded.data(), digest.data(), digest.size());
    return {encoded.begin(), encoded.end() - 1};
}

constexpr int kBinaryFrame = 2;
constexpr int kCloseFrame = 8;

std::string frame(int kind, const std::string& payload) {
    const std::size_t size = payload.size();
    // Below 126 the size sits in the second byte itself; 126 there announces two more length bytes
    // and 127 eight. A payload of 300 gives 126, then 1 and 44, the high byte first.
    const int lengthBytes = size < 126 ? 0 : size < 65536 ? 2 : 8;
    std::string head{static_cast<char>(0x80 | kind),
                     static_cast<char>(lengthBytes == 0 ? size : 126 + lengthBytes / 8)};
    for (int i = lengthBytes - 1; i >= 0; --i) {
        head += static_cast<char>(size >> 8 * i);
    }
    return head + payload;
}

}  // namespace

SigningKey::SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}

std::string SigningKey::publicPem() const {
    return written([this](BIO* out) { PEM_write_bio_PUBKEY(out, get()); });
}

std::string SigningKey::sign(std::string_view message) const {
    const std::shared_ptr<EVP_MD_CTX> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::array<unsigned char, 64> signature;
    std::size_t size = signature.size();
    // Ed25519 hashes the message itself, so no digest is named and the whole message goes through
    // the single EVP_DigestSign call.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, get());
    EVP_DigestSign(context.get(), signature.data(), &size, bytes(message), message.size());
    return {signature.begin(), signature.end()};
}

// One accepted socket, owned by the thread that serves it and closed with the object. Once
// `broken` is set, by a failed handshake, read or write, by stopping or by a drop, the loops over
// it end.
class LoopbackServer::Connection {
public:
    Connection(int descriptor, SSL_CTX* context, const std::atomic<bool>& stopping)
        : descriptor_(descriptor), tls_(context ? SSL_new(context) : nullptr, SSL_free), stopping_(stopping) {
        const int on = 1;
        // Small writes leave at once instead of waiting to be joined with later ones.
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (tls_) {
            SSL_set_fd(tls_.get(), descriptor);
            broken = SSL_accept(tls_.get()) != 1;
        }
    }
    ~Connection() { close(descriptor_); }

    // TLS may have decrypted bytes in its own buffer already. The socket shows nothing of them, so
    // polling alone could wait for input that is here.
    bool canRead() const { return (tls_ && SSL_pending(tls_.get()) > 0) || hasInput(descriptor_); }

    /// Always `size` bytes; zeros once the connection is broken.
    std::string read(std::size_t size) {
        std::string text(size, '\0');
        for (std::size_t done = 0; done < size && !(broken |= stopping_);) {
            if (canRead()) {
                const long got = tls_ ? SSL_read(tls_.get(), &text[done], static_cast<int>(size - done))
                                      : ::read(descriptor_, &text[done], size - done);
                broken = got <= 0;
                done += static_cast<std::size_t>(got);
            }
        }
        return text;
    }

    void write(const std::string& text) {
        broken |= (tls_ ? SSL_write(tls_.get(), text.data(), static_cast<int>(text.size()))
                        : ::write(descriptor_, text.data(), text.size())) <= 0;
    }

    /// Reads what is left until the client lets go: whether it said first, as TLS lets it, that it closed. Then says
    /// so in turn.
    bool endsTold() {
        // Needs a TLS connection, as it reads through `tls_` directly; `converse` checks `secure`
        // first. Data that still arrives is thrown away.
        while (!stopping_) {
            if (!canRead()) {
                continue;
            }
            char byte = 0;
            const int got = SSL_read(tls_.get(), &byte, 1);
            if (got <= 0) {
                // This error code means that the client's close notification came. A connection
                // that merely ended gives another one.
                const bool told = SSL_get_error(tls_.get(), got) == SSL_ERROR_ZERO_RETURN;
                if (told) {
                    SSL_shutdown(tls_.get());
                }
                return told;
            }
        }
        return false;
    }

    bool secure() const { return tls_ != nullptr; }

    Request readRequest() {
        Request request;
        while (!broken && !request.head.ends_with("\r\n\r\n")) {
            // Byte by byte, so that nothing of the body is taken along with the head.
            request.head += read(1);
        }
        const std::size_t path = request.head.find(' ') + 1;
        request.method = request.head.substr(0, path - 1);
        request.path = request.head.substr(path, request.head.find(' ', path) - path);
        // The leading zero makes a missing header count as 0, and "12" still reads as 12.
        request.body = read(std::stoul("0" + headerValue(request.head, "Content-Length")));
        return request;
    }

    /// Nothing for a close frame.
    std::optional<std::string> readMessage() {
        const std::string head = read(2);
        std::size_t size = head[1] & 0x7f;
        if (size >= 126) {
            for (const char byte : read(std::exchange(size, 0) == 126 ? 2 : 8)) {
                size = size << 8 | byte;
            }
        }
        const std::string mask = read(4);
        std::string payload = read(size);
        for (std::size_t i = 0; i < size; ++i) {
            payload[i] ^= mask[i % 4];
        }
        // A broken connection gives nothing either. The low four bits hold the kind of frame, and
        // every kind but a close is handed on as a message.
        return broken || (head[0] & 0xf) == kCloseFrame ? std::nullopt : std::optional(payload);
    }

    bool broken = false;

private:
    int descriptor_;
    std::shared_ptr<SSL> tls_;
    const std::atomic<bool>& stopping_;
};

LoopbackServer::LoopbackServer(const std::filesystem::path& certificateFile)
    : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
      tls_(certificateFile.empty() ? nullptr : makeIdentity(certificateFile)) {
    // Writing to a connection that the client has closed would otherwise end the whole process.
    // This holds for the process, not just for this server.
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, SOMAXCONN) != 0) {
        throw std::system_error(errno, std::generic_category(), "the loopback server cannot listen");
    }
    // The port was left at zero, so the system chose a free one, which is read back here for
    // `url`.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the listener and the TLS context.
    acceptor_ = std::jthread([this] { acceptConnections(); });
}

LoopbackServer::~LoopbackServer() {
    // The flag has to be set before the join, as the accepting thread runs until it sees it. That
    // thread in turn joins those of the connections, so the listener closes when nobody uses it.
    stopping_ = true;
    acceptor_.join();
    close(listener_);
}

std::string LoopbackServer::url(std::string_view scheme, std::string_view path, std::string_view host) const {
    return fmt::format("{}://{}:{}{}", scheme, host, port_, path);
}

void LoopbackServer::acceptConnections() {
    std::vector<std::jthread> threads;
    while (!stopping_) {
        if (!hasInput(listener_)) {
            continue;
        }
        // The accept runs here, but the handshake runs on the new thread, so a slow client holds
        // up no other. Leaving this function destroys `threads`, which joins them all.
        threads.emplace_back([this, descriptor = accept(listener_, nullptr, nullptr)] {
            Connection connection(descriptor, tls_.get(), stopping_);
            const Request request = connection.readRequest();
            if (!connection.broken) {
                request.head.find("Sec-WebSocket-Key") == request.head.npos ? answer(connection, request)
                                                                            : converse(connection, request);
            }
        });
    }
}

void LoopbackServer::answer(Connection& connection, const Request& request) {
    Reply reply{.status = 404};
    {
        const std::scoped_lock lock(mutex_);
        // Recorded before the reply is written, so a client that has its answer finds the request
        // in `takeRequests`.
        requests_.push_back(request);
        // Looked up first because indexing an unknown path would add an empty reply with status
        // 200.
        if (replies_.contains(request.path)) {
            reply = replies_[request.path];
        }
    }
    // With a body of 3 bytes and 2 missing, the header promises 5 and the connection closes after
    // 3.
    connection.write(fmt::format("HTTP/1.1 {} -\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", reply.status,
                                 reply.body.size() + reply.missingBytes, reply.body));
}

void LoopbackServer::converse(Connection& connection, const Request& request) {
    std::unique_lock lock(mutex_);
    // Counted before the handshake is answered: once the client knows that it is connected, what
    // the test pushes goes to this connection, unless a newer one has come.
    const int number = ++newestSocket_;
    lock.unlock();
    connection.write(
        fmt::format("HTTP/1.1 101 -\r\nUpgrade: websocket\r\nConnection: upgrade\r\nSec-WebSocket-Accept: {}\r\n\r\n",
                    acceptValue(headerValue(request.head, "Sec-WebSocket-Key"))));

    while (!stopping_ && !connection.broken) {
        if (connection.canRead()) {
            const std::optional<std::string> message = connection.readMessage();
            if (!message) {
                connection.write(frame(kCloseFrame, ""));
                if (connection.secure() && !connection.broken) {
                    // Waits for the client without the lock, so that the test and the other
                    // connections can go on.
                    const bool told = connection.endsTold();
                    const std::scoped_lock held(mutex_);
                    endings_.emplace_back(told ? "told" : "cut");
                }
                return;
            }
            const std::scoped_lock held(mutex_);
            messages_.push_back(*message);
        }
        const std::scoped_lock held(mutex_);
        // Older connections still take messages but send nothing. Bytes pushed while no connection
        // is open stay queued for the next one.
        if (number == newestSocket_) {
            for (const std::string& bytes : std::exchange(outbox_, {})) {
                connection.write(bytes);
            }
            // Comes after the outbox, so what was pushed before the drop is still sent. The loop
            // then ends and the socket closes without a close frame.
            connection.broken |= std::exchange(dropping_, false);
        }
    }
}

void LoopbackServer::serve(const std::string& path, Reply reply) {
    const std::scoped_lock lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<LoopbackServer::Request> LoopbackServer::takeRequests() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(requests_, {});
}

std::vector<std::string> LoopbackServer::takeMessages() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(messages_, {});
}

std::vector<std::string> LoopbackServer::takeEndings() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(endings_, {});
}

void LoopbackServer::push(const std::string& message) { pushBytes(frame(kBinaryFrame, message)); }

void LoopbackServer::pushBytes(std::string bytes) {
    const std::scoped_lock lock(mutex_);
    outbox_.push_back(std::move(bytes));
}

void LoopbackServer::drop() {
    const std::scoped_lock lock(mutex_);
    dropping_ = true;
}

}  // namespace test
