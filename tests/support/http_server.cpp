/*
 * Runs the server script as a child process, with one pipe to its input and one from its output.
 * The constructor blocks until the child prints its port; if a pipe, the fork or the start fails,
 * port_ stays 0 and running() is false. The input pipe stays open for the object's life, and the
 * destructor closes it before it stops and reaps the child. Files and the request log go through
 * the root folder instead.
 */
#include "support/http_server.h"

#include <fstream>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

TestHttpServer::TestHttpServer(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_);
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::string script = ROADROT_TEST_SUPPORT "/http_server.py";
    std::string dir = root_.string();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execlp("python3", "python3", script.c_str(), dir.c_str(), static_cast<char*>(nullptr));
        // Reached when exec fails. _exit skips the exit handlers and unflushed stdio buffers
        // copied from the test process.
        _exit(127);
    }
    close(in[0]);
    // With this end still open here, a child that dies early would not end the read below.
    close(out[1]);
    stdin_ = in[1];
    // The port comes on the first line; a server that does not start within 10 s is not there.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buf[64];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') != std::string::npos) port_ = std::atoi(line.c_str());
}

TestHttpServer::~TestHttpServer() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" +
           (path.starts_with('/') ? path.substr(1) : path);
}

void TestHttpServer::serve(const std::string& name, const std::string& content) const {
    std::ofstream(root_ / name, std::ios::binary) << content;
}

std::vector<std::string> TestHttpServer::requests() const {
    std::vector<std::string> paths;
    std::ifstream f(root_ / "requests.log");
    for (std::string line; std::getline(f, line);)
        paths.push_back(line);
    return paths;
}
