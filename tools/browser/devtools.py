"""A DevTools-protocol client for Debian's chromium, in plain Python 3.

The browser runs headless and speaks JSON over a pipe (fds 3 and 4, one NUL after each message), so
no port is opened and nothing outside the standard library is needed. WebGL 2 comes from ANGLE's
software renderer, so no GPU is needed either. A page's console messages and uncaught exceptions are
kept for the tests to look at, and the browser can be killed and started again on the same profile,
as a phone's browser is when the system takes it down.
"""

import base64
import fcntl
import gzip
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.parse

# A phone held upright and on its side, as the browser tests shape the page.
PHONE_UPRIGHT = (390, 844)
PHONE_SIDEWAYS = (844, 390)
PHONE_SCALE = 3


class DevToolsError(RuntimeError):
    pass


def find_chromium():
    """The chromium binary, or None when none is installed."""
    for name in (os.environ.get("ROADROT_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """One headless chromium on one profile; start() again after kill() keeps the profile."""

    def __init__(self, extra_args=(), profile=None):
        self.binary = find_chromium()
        if not self.binary:
            raise DevToolsError("chromium is not installed")
        self.extra_args = list(extra_args)
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="roadrot-chromium-")
        self.proc = None

    def start(self):
        to_child_r, to_child_w = os.pipe()
        from_child_r, from_child_w = os.pipe()
        args = [
            self.binary,
            "--headless",
            "--remote-debugging-pipe",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--ignore-gpu-blocklist",
            "--user-data-dir=" + self.profile,
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--mute-audio",
            # No test reaches past this machine: a tab the game opens on another host finds nothing.
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        # Sound without a touch first, unless a test asks for a phone's rule (an --autoplay-policy of
        # its own: chromium takes the first it is given).
        if not any(a.startswith("--autoplay-policy=") for a in self.extra_args):
            args.append("--autoplay-policy=no-user-gesture-required")
        args += self.extra_args
        args.append("about:blank")

        def child_fds():
            # The pipe's ends go to the fds chromium reads and writes, whatever numbers they had.
            r = fcntl.fcntl(to_child_r, fcntl.F_DUPFD, 10)
            w = fcntl.fcntl(from_child_w, fcntl.F_DUPFD, 10)
            os.dup2(r, 3)
            os.dup2(w, 4)
            os.setsid()

        self.log = open(os.path.join(self.profile, "chromium.log"), "ab")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     close_fds=False, preexec_fn=child_fds)
        os.close(to_child_r)
        os.close(from_child_w)
        self.conn = _Connection(to_child_w, from_child_r)
        # The first answer says the browser is up.
        self.version = self.conn.call("Browser.getVersion", timeout=30)
        # Every tab that comes up, with each address it has had: the tabs the game opens.
        self.targets = {}
        self.conn.listen(None, self._browser_event)
        self.conn.call("Target.setDiscoverTargets", {"discover": True})
        return self

    def _browser_event(self, method, params):
        if method in ("Target.targetCreated", "Target.targetInfoChanged"):
            info = params.get("targetInfo", {})
            urls = self.targets.setdefault(info.get("targetId"), [])
            if info.get("url") and info.get("url") not in urls:
                urls.append(info.get("url"))

    def kill(self):
        """Takes the browser down at once, as a system short of memory does: nothing is flushed."""
        if self.proc and self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait(timeout=30)
        if self.proc:
            self.conn.close()
            self.log.close()
        self.proc = None

    def close(self):
        """Closes the browser as a player does, then removes its profile if it was made here."""
        if self.proc and self.proc.poll() is None:
            try:
                self.conn.call("Browser.close", timeout=10)
                self.proc.wait(timeout=15)
            except (DevToolsError, subprocess.TimeoutExpired):
                pass
        self.kill()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()

    def new_page(self, url="about:blank", shape=None, scale=PHONE_SCALE, touch=True, init_scripts=(),
                 gestures=True):
        """A new tab, shaped as `shape` (width, height in CSS pixels) when given, then at `url`, each
        of `init_scripts` run in every document it loads before the document's own. `gestures`
        False: the test's scripts are not the player's touch (sound and fullscreen wait for one)."""
        target = self.conn.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.conn.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self.conn, session, target)
        page.gestures = gestures
        page.enable()
        if shape:
            page.set_shape(shape, scale, touch)
        for source in init_scripts:
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        if url != "about:blank":
            page.goto(url)
        return page


class _Connection:
    """The pipe: calls wait for their answer; events go to each session's queue."""

    def __init__(self, write_fd, read_fd):
        self._out = os.fdopen(write_fd, "wb", buffering=0)
        self._in = os.fdopen(read_fd, "rb", buffering=0)
        self._next = 0
        self._lock = threading.Lock()
        self._answers = {}
        self._cond = threading.Condition()
        self._listeners = {}  # session id (None for the browser) -> callback(method, params)
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def listen(self, session, callback):
        self._listeners[session] = callback

    def call(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next += 1
            mid = self._next
            msg = {"id": mid, "method": method, "params": params or {}}
            if session:
                msg["sessionId"] = session
            try:
                self._out.write(json.dumps(msg).encode() + b"\0")
            except (BrokenPipeError, ValueError) as e:
                raise DevToolsError("the browser is gone (%s)" % e)
        deadline = time.monotonic() + timeout
        with self._cond:
            while mid not in self._answers:
                left = deadline - time.monotonic()
                if self._closed:
                    raise DevToolsError("the browser is gone before %s answered" % method)
                if left <= 0:
                    raise DevToolsError("%s got no answer in %d s" % (method, timeout))
                self._cond.wait(left)
            answer = self._answers.pop(mid)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = self._in.read(1 << 16)
            except (OSError, ValueError):
                chunk = b""
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self._cond:
                        self._answers[msg["id"]] = msg
                        self._cond.notify_all()
                else:
                    cb = self._listeners.get(msg.get("sessionId"))
                    if cb:
                        cb(msg["method"], msg.get("params", {}))
        with self._cond:
            self._closed = True
            self._cond.notify_all()

    def close(self):
        for f in (self._out, self._in):
            try:
                f.close()
            except OSError:
                pass


class Page:
    """One tab: navigation, evaluation, input, the device's shape and what the page said."""

    def __init__(self, conn, session, target):
        self.conn = conn
        self.session = session
        self.target = target
        self.console = []  # (level, text)
        self.exceptions = []  # text
        self.log_entries = []  # (level, text)
        self._loaded = threading.Event()
        self._shape = None
        self.gestures = True  # each eval counts as the player's touch
        conn.listen(session, self._event)

    def call(self, method, params=None, timeout=60):
        return self.conn.call(method, params, session=self.session, timeout=timeout)

    def enable(self):
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_remote_text(a) for a in params.get("args", []))
            self.console.append((params.get("type", "log"), text))
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            text = d.get("exception", {}).get("description") or d.get("text", "")
            self.exceptions.append(text)
        elif method == "Log.entryAdded":
            e = params.get("entry", {})
            self.log_entries.append((e.get("level", ""), e.get("text", "") + " " + e.get("url", "")))
        elif method == "Page.loadEventFired":
            self._loaded.set()

    def errors(self):
        """Everything the page reported as an error: console errors, exceptions, the browser's log."""
        out = ["console: " + t for lvl, t in self.console if lvl in ("error", "assert")]
        out += ["exception: " + t for t in self.exceptions]
        out += ["log: " + t for lvl, t in self.log_entries if lvl == "error"]
        return out

    def set_shape(self, shape, scale=PHONE_SCALE, touch=True):
        w, h = shape
        self._shape = (w, h, scale, touch)
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": w, "height": h, "deviceScaleFactor": scale, "mobile": touch,
            "screenOrientation": {"type": "portraitPrimary" if h >= w else "landscapePrimary",
                                  "angle": 0 if h >= w else 90},
        })
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def goto(self, url, timeout=60):
        self._loaded.clear()
        self.call("Page.navigate", {"url": url})
        if not self._loaded.wait(timeout):
            raise DevToolsError("%s did not load in %d s" % (url, timeout))

    def reload(self, timeout=60):
        self._loaded.clear()
        self.call("Page.reload", {"ignoreCache": False})
        if not self._loaded.wait(timeout):
            raise DevToolsError("the reload did not finish in %d s" % timeout)

    def eval(self, expression, timeout=60, await_promise=True):
        """The expression's value as JSON gives it; a thrown error raises DevToolsError."""
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": await_promise, "userGesture": self.gestures},
                      timeout=timeout)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise DevToolsError("script failed: " + (d.get("exception", {}).get("description") or d.get("text")))
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout=60, interval=0.1, what=None):
        """Waits until the expression is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            v = self.eval(expression)
            if v:
                return v
            if time.monotonic() > deadline:
                raise DevToolsError("waited %d s for %s" % (timeout, what or expression))
            time.sleep(interval)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd or touchCancel; points: [(x, y, id), ...] in CSS pixels."""
        pts = [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", [(x, y, 0)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def key(self, key, code=None, key_code=0, kind="both"):
        """A key press as the keyboard sends it (key: the DOM key value, e.g. "Escape")."""
        base = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code}
        if kind in ("both", "down"):
            self.call("Input.dispatchKeyEvent", dict(base, type="rawKeyDown"))
        if kind in ("both", "up"):
            self.call("Input.dispatchKeyEvent", dict(base, type="keyUp"))

    def orientation(self, alpha, beta, gamma):
        self.call("DeviceOrientation.setDeviceOrientationOverride",
                  {"alpha": alpha, "beta": beta, "gamma": gamma})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close(self):
        try:
            self.conn.call("Target.closeTarget", {"targetId": self.target}, timeout=10)
        except DevToolsError:
            pass


def _remote_text(obj):
    if "value" in obj:
        return str(obj["value"])
    return obj.get("description") or obj.get("unserializableValue") or obj.get("type", "")


MIME = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".xml": "text/xml; charset=utf-8",
}


class StaticServer:
    """Serves a folder on 127.0.0.1 at a free port, gzipped to clients that take it if asked.

    bytes_sent counts what went over the wire for each path, so a benchmark sees the download's size.
    `files` serves more by path ("/feed.xml": bytes) beside the folder's, `redirects` sends paths
    elsewhere ("/moved.xml": "/feed.xml", a 302 with that Location). No answer says that another
    site's page may read it (no Access-Control-Allow-Origin): a second server is another site.
    """

    def __init__(self, folder, gzip_files=False, port=0, files=None, redirects=None):
        self.folder = os.path.abspath(folder)
        self.gzip_files = gzip_files
        self.files = dict(files or {})
        self.redirects = dict(redirects or {})
        self.requests = []  # the paths asked for, in order
        self.bytes_sent = {}
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
                if path.endswith("/"):
                    path += "index.html"
                server.requests.append(path)
                if path in server.redirects:
                    self.send_response(302)
                    self.send_header("Location", server.redirects[path])
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                full = os.path.normpath(os.path.join(server.folder, path.lstrip("/")))
                if path in server.files:
                    full, body = path, server.files[path]
                elif not full.startswith(server.folder + os.sep) or not os.path.isfile(full):
                    self.send_error(404)
                    return
                else:
                    with open(full, "rb") as f:
                        body = f.read()
                encoded = False
                if server.gzip_files and "gzip" in self.headers.get("Accept-Encoding", ""):
                    body = gzip.compress(body, 9)
                    encoded = True
                self.send_response(200)
                self.send_header("Content-Type", MIME.get(os.path.splitext(full)[1], "application/octet-stream"))
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-cache")
                if encoded:
                    self.send_header("Content-Encoding", "gzip")
                self.end_headers()
                self.wfile.write(body)
                server.bytes_sent[path] = server.bytes_sent.get(path, 0) + len(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.port = self.httpd.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        self._thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
