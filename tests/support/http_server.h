#pragma once
// A real web server for one test, on 127.0.0.1 and a free port: tests/support/http_server.py run by
// the system's Python. It serves the files the test writes into its folder, plus endpoints that
// misbehave (see the script: /hang, /slow, /cut, /huge, /loop, /redirect?to=, /status/CODE). It is
// stopped when the object goes, and stops by itself if the test process dies.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

class TestHttpServer {
  public:
    explicit TestHttpServer(std::filesystem::path root);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/" followed by `path` (without its leading slash).
    std::string url(const std::string& path) const;
    // Writes a file the server serves.
    void serve(const std::string& name, const std::string& content) const;
    // The paths asked for so far, in order.
    std::vector<std::string> requests() const;

  private:
    std::filesystem::path root_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};
