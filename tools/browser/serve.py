#!/usr/bin/env python3
"""Serves the web build's page on 127.0.0.1 until stopped, and prints the address to open.

    serve.py [FOLDER] [--port N] [--gzip]     default: build-web/web, any free port
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("folder", nargs="?", default=os.path.join(top, "build-web", "web"))
    ap.add_argument("--port", type=int, default=0, help="the port (default: any free one)")
    ap.add_argument("--gzip", action="store_true", help="send gzipped to browsers that take it")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        print("road-rot: no page in %s (tools/build-web makes it)" % a.folder, file=sys.stderr)
        return 1
    try:
        server = devtools.StaticServer(a.folder, gzip_files=a.gzip, port=a.port).start()
    except OSError as e:
        print("road-rot: cannot serve on 127.0.0.1:%d (%s)" % (a.port, e.strerror), file=sys.stderr)
        return 1
    print("Road Rot is served at %s (open it in a browser; Ctrl+C stops)" % server.url, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
