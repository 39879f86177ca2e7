/*
 * Runs real downloads against a small HTTP server in the same process and checks the status, error
 * text and bytes they end with. Server and downloads share one thread: RunUntilDone alternates
 * Pump and Poll, so neither side may block for long. A test first sets routes, then starts
 * downloads, then turns that loop until an id is done and takes its result. On the server a
 * connection collects input, gets one reply, has its write side shut, and is closed after the
 * client leaves.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/WebRequest.h"

namespace {

using engine::WebDownloads;
using engine::WebRequestOptions;
using engine::WebResult;

// The defaults describe a plain 200 with a length header. Text in extraHeaders must bring its own
// line ending, since Format pastes it in as it is.
struct Reply {
    int status = 200;
    std::string body;
    bool sendLength = true;  // false: the body ends when the connection closes
    std::string extraHeaders;
    bool silent = false;  // accept the request and never answer
};

Reply Answer(int status, std::string body, bool sendLength = true) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.sendLength = sendLength;
    return reply;
}

// The location may be a path on this server or a whole URL; the cases below use both.
Reply Redirect(const std::string& location) {
    Reply reply = Answer(302, "");
    reply.extraHeaders = "Location: " + location + "\r\n";
    return reply;
}

Reply Silent() {
    Reply reply;
    reply.silent = true;
    return reply;
}

// A tiny HTTP/1.1 server on 127.0.0.1, driven from the test's own loop: Pump() waits
// a few milliseconds for socket activity and then accepts, reads and answers.
class TestHttpServer {
  public:
    TestHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The port is left at 0, so the system picks a free one, and getsockname reads it back for
        // Url().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~TestHttpServer() {
        for (const auto& client : clients_) close(client.fd);
        close(listener_);
    }

    // Setting a path again replaces its reply. The table test relies on this: /big is served first
    // with a length and later without.
    void Route(const std::string& path, Reply reply) { routes_[path] = std::move(reply); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::vector<std::string>& RequestedPaths() const { return requested_; }

    void Pump(int waitMs) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const auto& client : clients_) {
            // POLLOUT is asked for only while output is waiting. An idle socket is nearly always
            // writable, so asking for it all the time would make poll return at once and the loop
            // spin.
            fds.push_back(
                {client.fd, static_cast<short>(POLLIN | (client.out.empty() ? 0 : POLLOUT)), 0});
        }
        poll(fds.data(), fds.size(), waitMs);

        // Accepts until the queue is empty, which the non-blocking listener reports as -1. New
        // clients are served in this same turn, as Serve does not look at poll's results.
        for (int fd;
             (fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
            Client client;
            client.fd = fd;
            clients_.push_back(std::move(client));
        }
        for (auto& client : clients_) Serve(client);
        // Serve only marks a client as closed, so the vector does not change while it is being
        // walked. The predicate is applied once to each element, so closing the descriptor in it
        // happens once.
        std::erase_if(clients_, [](const Client& client) {
            if (!client.closed) return false;
            close(client.fd);
            return true;
        });
    }

  private:
    struct Client {
        int fd = -1;
        std::string in;
        std::string out;
        bool answered = false;
        bool silent = false;
        bool finished = false;  // whole reply sent, write side shut
        bool closed = false;
    };

    void Serve(Client& client) {
        char buffer[4096];
        // Reads until the socket has nothing more. A result of 0 means the peer has ended its
        // side; errno has a meaning only for a negative result, hence the order of the test below.
        for (;;) {
            const ssize_t n = recv(client.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                client.in.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) client.closed = true;
            break;
        }
        // An empty line ends the request headers, which may arrive in pieces, so the search covers
        // all input so far. The answered flag keeps later bytes from starting a second reply.
        if (!client.answered && client.in.find("\r\n\r\n") != std::string::npos) {
            client.answered = true;
            // For "GET /feed HTTP/1.1" the first space is at 3, so start is 4; the next is at 9,
            // and 5 characters give "/feed".
            const size_t start = client.in.find(' ') + 1;
            const std::string path = client.in.substr(start, client.in.find(' ', start) - start);
            requested_.push_back(path);
            const auto route = routes_.find(path);
            const Reply reply = route != routes_.end() ? route->second : Answer(404, "not here");
            client.silent = reply.silent;
            if (!reply.silent) client.out = Format(reply);
        }
        while (!client.out.empty() && !client.closed) {
            // A large body may take several turns, so what was sent is cut from the front and the
            // rest waits for the next Pump. MSG_NOSIGNAL turns a write to a connection the client
            // has dropped into an error; without it SIGPIPE would end the test process.
            const ssize_t n = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) client.closed = true;
                break;
            }
            client.out.erase(0, static_cast<size_t>(n));
        }
        // Shutting the write side tells the client that the body is over, which is the only end
        // mark when no length was sent. Silent clients are left out, so their connection stays
        // open with no answer.
        if (client.answered && !client.silent && client.out.empty() && !client.finished) {
            shutdown(client.fd, SHUT_WR);
            client.finished = true;
        }
    }

    static std::string Format(const Reply& reply) {
        std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                           "Connection: close\r\n" + reply.extraHeaders;
        if (reply.sendLength)
            text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        return text + "\r\n" + reply.body;
    }

    int listener_ = -1;
    int port_ = 0;
    std::map<std::string, Reply> routes_;
    std::vector<Client> clients_;
    std::vector<std::string> requested_;
};

class WebDownloadsTest : public ::testing::Test {
  protected:
    // Runs server and downloads until `id` is done; at most 30 s of real time, which
    // the downloads' own timeouts count in too (a count of turns would run out sooner
    // on a busy machine).
    WebResult RunUntilDone(int id) {
        // The steady clock is not moved by changes to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!downloads.IsDone(id) && std::chrono::steady_clock::now() < until) {
            server.Pump(2);
            downloads.Poll();
        }
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns one.
        EXPECT_TRUE(downloads.IsDone(id)) << "download did not finish";
        return downloads.Take(id);
    }

    // Members are destroyed in reverse order, so the downloads go before the server they talk to.
    TestHttpServer server;
    WebDownloads downloads;
};

// The error is matched as a fragment, not as the whole text. An HTTP error status still delivers
// its body in bytes, while a response over the cap or a refused redirect leaves bytes empty.
struct DownloadCase {
    const char* name;
    std::map<std::string, Reply> routes;
    std::string path;  // requested
    WebRequestOptions options;
    bool ok;
    long status;
    std::string error;  // expected part of the error; empty when ok
    std::string bytes;
};

WebRequestOptions Cap(std::size_t maxBytes) {
    WebRequestOptions options;
    options.maxBytes = maxBytes;
    return options;
}

TEST_F(WebDownloadsTest, ResultsOfCommonAnswers) {
    // 5000 bytes against a cap of 1000, once announced by a length header and once found out only
    // as data arrives. Both must fail the same way.
    const std::string big(5000, 'x');
    // Exactly as long as the cap, which must pass: the limit itself is allowed.
    const std::string exact(1000, 'y');
    // clang-format off
    const DownloadCase cases[] = {
        {"success", {{"/feed", Answer(200, "{\"appsads\":[]}")}}, "/feed", {},
         true, 200, "", "{\"appsads\":[]}"},
        {"empty body", {{"/empty", Answer(204, "")}}, "/empty", {},
         true, 204, "", ""},
        {"not found", {}, "/missing", {},
         false, 404, "HTTP 404", "not here"},
        {"server error", {{"/boom", Answer(500, "oops")}}, "/boom", {},
         false, 500, "HTTP 500", "oops"},
        {"too large, length known", {{"/big", Answer(200, big)}}, "/big", Cap(1000),
         false, 200, "response too large", ""},
        {"too large, length unknown", {{"/big", Answer(200, big, false)}}, "/big", Cap(1000),
         false, 200, "response too large", ""},
        {"exactly the cap", {{"/exact", Answer(200, exact, false)}}, "/exact", Cap(1000),
         true, 200, "", exact},
        {"three redirects are followed",
         {{"/r1", Redirect("/r2")}, {"/r2", Redirect("/r3")}, {"/r3", Redirect("/end")},
          {"/end", Answer(200, "arrived")}}, "/r1", {},
         true, 200, "", "arrived"},
        {"a fourth redirect is refused",
         {{"/r0", Redirect("/r1")}, {"/r1", Redirect("/r2")}, {"/r2", Redirect("/r3")},
          {"/r3", Redirect("/end")}, {"/end", Answer(200, "arrived")}}, "/r0", {},
         false, 302, "redirect", ""},
        {"redirect to a file is refused", {{"/r", Redirect("file:///etc/passwd")}}, "/r", {},
         false, 302, "file", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes stay on the server from case to case, so a path meant to be missing must not be
        // used by an earlier case.
        for (const auto& [path, reply] : c.routes) server.Route(path, reply);
        const WebResult result = RunUntilDone(downloads.Start(server.Url(c.path), c.options));
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_EQ(result.httpStatus, c.status);
        if (c.ok) {
            EXPECT_EQ(result.error, "");
        } else {
            // The refused redirects report 302, the status of the last reply received. From /r0
            // three hops lead to /r3, and its redirect to /end is the fourth.
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
        EXPECT_EQ(result.bytes, c.bytes);
    }
}

TEST_F(WebDownloadsTest, ConnectionRefused) {
    // Bound but not listening: connecting is refused, and no one else can take the port.
    const int closedPort = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // ASSERT, because without a bound socket there is no port of its own to connect to.
    ASSERT_EQ(bind(closedPort, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(closedPort, reinterpret_cast<sockaddr*>(&address), &size);

    const WebResult result = RunUntilDone(
        downloads.Start("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/feed"));
    // Closed only after the download has ended, so the port stays held throughout the attempt.
    close(closedPort);
    EXPECT_FALSE(result.ok);
    // No HTTP reply came, so the status keeps 0 and the error text alone tells what happened.
    EXPECT_EQ(result.httpStatus, 0);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(WebDownloadsTest, OnlyHttpAndHttpsAreAllowed) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/feed",
                                  "gopher://127.0.0.1/", "dict://127.0.0.1/"}) {
        // A refused scheme still gets an id from Start, and the refusal arrives through the result
        // like other failures.
        const WebResult result = RunUntilDone(downloads.Start(url));
        EXPECT_FALSE(result.ok) << url;
        EXPECT_NE(result.error.find("not supported"), std::string::npos) << result.error;
        EXPECT_EQ(result.bytes, "") << url;
    }
}

TEST_F(WebDownloadsTest, ServerThatNeverAnswersTimesOut) {
    server.Route("/hang", Silent());
    WebRequestOptions options;
    // Far below the 30 s limit of RunUntilDone, so the download's own timeout is what ends the
    // loop.
    options.timeoutSeconds = 1.0;
    const WebResult result = RunUntilDone(downloads.Start(server.Url("/hang"), options));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    // Shows that the request did reach the server, and just once: the wait was for the answer,
    // with no second try.
    EXPECT_EQ(server.RequestedPaths(), std::vector<std::string>{"/hang"});
}

TEST_F(WebDownloadsTest, DownloadsSideBySideKeepTheirOwnResults) {
    server.Route("/a", Answer(200, "first"));
    server.Route("/b", Answer(200, std::string(100000, 'b'), false));
    server.Route("/hang", Silent());
    const int a = downloads.Start(server.Url("/a"));
    const int b = downloads.Start(server.Url("/b"));
    const int missing = downloads.Start(server.Url("/missing"));
    const int hang = downloads.Start(server.Url("/hang"));
    EXPECT_EQ(downloads.RunningCount(), 4u);

    // Turning the loop for b moves the others along too. A download that finishes meanwhile keeps
    // its result until Take asks for it, so the order of taking is free.
    EXPECT_EQ(RunUntilDone(b).bytes, std::string(100000, 'b'));
    EXPECT_EQ(RunUntilDone(missing).error, "HTTP 404");
    EXPECT_EQ(RunUntilDone(a).bytes, "first");

    // A running download's result cannot be taken; it goes on.
    EXPECT_FALSE(downloads.IsDone(hang));
    EXPECT_EQ(downloads.Take(hang).error, "download still running");
    EXPECT_EQ(downloads.RunningCount(), 1u);
    downloads.Cancel(hang);
    EXPECT_EQ(downloads.RunningCount(), 0u);
    // A cancelled id and one whose result was taken are both forgotten, so Take answers the same
    // for each.
    EXPECT_EQ(downloads.Take(hang).error, "unknown download");
    EXPECT_EQ(downloads.Take(a).error, "unknown download");
    // Polling with no download left must be harmless.
    downloads.Poll();
}

}  // namespace
