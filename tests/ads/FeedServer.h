#pragma once
// An HTTPS server on 127.0.0.1 for the promoted apps' tests: a self-signed certificate
// made for the run (which the tests trust through LoadListAds::caFile) and
// feed_server.py serving the files put in its folder. Both come from Debian packages
// that tools/install-deps installs (openssl, python3).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Files.h"
#include "tests/engine/StorageTestSupport.h"

namespace ads_test {

class FeedServer {
  public:
    FeedServer() {
        const std::string cert = dir_.File("cert.pem"), key = dir_.File("key.pem");
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "
            "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        certFile_ = cert;
        int toServer[2], fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toServer[0], 0);
            dup2(fromServer[1], 1);
            close(toServer[1]);
            close(fromServer[0]);
            const std::string script = std::string(MATCH3_SOURCE_DIR) + "/tests/ads/feed_server.py";
            const std::string files = dir_.Path();
            execl("/usr/bin/python3", "python3", script.c_str(), files.c_str(), cert.c_str(),
                  key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toServer[0]);
        close(fromServer[1]);
        stdin_ = toServer[1];
        FILE* out = fdopen(fromServer[0], "r");
        if (out && fscanf(out, "%d", &port_) != 1) port_ = 0;
        if (out) fclose(out);
    }
    ~FeedServer() {
        if (stdin_ >= 0) close(stdin_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    bool Running() const { return port_ > 0; }
    const std::string& CertFile() const { return certFile_; }
    // The address of `name` on the server.
    std::string Url(const std::string& name) const {
        return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }
    // Serves `bytes` as `name` from now on.
    void Put(const std::string& name, const std::string& bytes) const {
        engine::WriteFileAtomically(dir_.File(name), bytes);
    }

  private:
    engine_test::TempDirectory dir_;
    std::string certFile_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace ads_test
