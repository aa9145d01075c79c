#!/usr/bin/env python3
"""A web server for the game's download tests, on 127.0.0.1 only.

    http_server.py ROOT

serves the files of ROOT and prints its port on the first line of its output. Besides the files it
has the ways a server can go wrong:

    /hang               reads the request and answers nothing for a minute
    /slow               announces 100000 bytes and sends one every 0.2 s
    /cut                announces 10000 bytes, sends 100 and closes
    /huge               sends bytes without a length until the client gives up (64 MiB at most)
    /huge-announced     announces 100 MB
    /loop               redirects to itself
    /redirect?to=URL    redirects to URL
    /status/CODE        answers with that status

Every request's path is appended to ROOT/requests.log. It stops when its standard input closes
(the test that started it ended, however it ended) and after 10 minutes in any case.
"""
import http.server
import os
import sys
import threading
import time
import urllib.parse

LIFETIME = 600  # seconds
WAIT_LIMIT = 60  # no misbehaving answer keeps a thread longer


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        with open(os.path.join(self.server.root, "requests.log"), "a") as f:
            f.write(self.path + "\n")

    def head(self, code, length=None, extra=()):
        self.send_response(code)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()

    def do_GET(self):
        self.record()
        url = urllib.parse.urlparse(self.path)
        path = url.path
        try:
            if path == "/hang":
                time.sleep(WAIT_LIMIT)
            elif path == "/slow":
                self.head(200, 100000)
                end = time.time() + WAIT_LIMIT
                while time.time() < end:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.2)
            elif path == "/cut":
                self.head(200, 10000)
                self.wfile.write(b"<" * 100)
                self.wfile.flush()
                self.close_connection = True
            elif path == "/huge":
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                chunk = b"<games>" * 9362
                for _ in range(1024):
                    self.wfile.write(chunk)
                self.close_connection = True
            elif path == "/huge-announced":
                self.head(200, 100 * 1000 * 1000)
                self.wfile.write(b"x" * 65536)
                self.close_connection = True
            elif path == "/loop":
                self.head(302, 0, [("Location", "/loop")])
            elif path == "/redirect":
                to = urllib.parse.parse_qs(url.query).get("to", [""])[0]
                self.head(302, 0, [("Location", to)])
            elif path.startswith("/status/"):
                body = b"no luck"
                self.head(int(path[len("/status/"):]), len(body))
                self.wfile.write(body)
            else:
                super().do_GET()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that gave up mid-answer is what these tests make happen


def main():
    root = sys.argv[1]
    server = Server(("127.0.0.1", 0), lambda *a: Handler(*a, directory=root))
    server.root = root
    print(server.server_address[1], flush=True)

    def stop_when_orphaned():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_orphaned, daemon=True).start()
    threading.Timer(LIFETIME, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
