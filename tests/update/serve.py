#!/usr/bin/env python3
"""Element sources for the update tests: an HTTP and an HTTPS server on 127.0.0.1, each on a free port.

Prints "READY <http port> <https port>" once both listen, then serves until killed. Every request is
logged to --log as "path<TAB>status<TAB>If-None-Match<TAB>If-Modified-Since". Paths:
  /files/NAME          NAME from --dir, with an ETag and Last-Modified; If-None-Match answers 304
  /dated/NAME          NAME with a Last-Modified only; If-Modified-Since not before it answers 304
  /status/CODE         that status with a short text body
  /html, /html-plain   an HTML error page, as text/html and as text/plain
  /cut-length/NAME     NAME with its full Content-Length, cut off after half of it
  /cut-close/NAME?at=N the first N bytes of NAME, no length, then the connection is closed
  /big/NAME?times=K    NAME K times, with a Content-Length; /big-stream/... the same without one
  /loop                a redirect to itself
  /redirect/NAME       a redirect to /files/NAME
  /to-http/NAME        a redirect to /files/NAME on the plain HTTP server
  /stall               reads the request and never answers
"""
import argparse
import hashlib
import os
import ssl
import sys
import threading
import urllib.parse
from email.utils import formatdate, parsedate_to_datetime
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
ports = {}
log_lock = threading.Lock()
stop = threading.Event()

HTML = b"<!DOCTYPE html>\n<html><head><title>Service unavailable</title></head>\n<body>Try later.</body></html>\n"


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def record(self, status):
        with log_lock, open(args.log, "a") as f:
            f.write("%s\t%d\t%s\t%s\n" % (self.path, status, self.headers.get("If-None-Match", "-"),
                                          self.headers.get("If-Modified-Since", "-")))

    def reply(self, status, body, ctype="text/plain", length=True, headers=()):
        self.record(status)
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        for k, v in headers:
            self.send_header(k, v)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return body

    def redirect(self, where):
        self.record(302)
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def content(self, name):
        with open(os.path.join(args.dir, os.path.basename(name)), "rb") as f:
            return f.read()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/", 1)
        kind, name = parts[0], parts[1] if len(parts) > 1 else ""
        try:
            if kind == "files":
                body = self.content(name)
                path = os.path.join(args.dir, os.path.basename(name))
                etag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
                if self.headers.get("If-None-Match") == etag:
                    self.record(304)
                    self.send_response(304)
                    self.send_header("ETag", etag)
                    self.end_headers()
                    return
                self.wfile.write(self.reply(200, body, headers=[
                    ("ETag", etag), ("Last-Modified", formatdate(os.path.getmtime(path), usegmt=True))]))
            elif kind == "dated":
                body = self.content(name)
                path = os.path.join(args.dir, os.path.basename(name))
                modified = int(os.path.getmtime(path))
                since = self.headers.get("If-Modified-Since")
                if since and parsedate_to_datetime(since).timestamp() >= modified:
                    self.record(304)
                    self.send_response(304)
                    self.end_headers()
                    return
                self.wfile.write(self.reply(200, body, headers=[("Last-Modified", formatdate(modified, usegmt=True))]))
            elif kind == "status":
                self.wfile.write(self.reply(int(name), b"status %s\n" % name.encode()))
            elif kind == "html":
                self.wfile.write(self.reply(200, HTML, "text/html; charset=utf-8"))
            elif kind == "html-plain":
                self.wfile.write(self.reply(200, HTML))
            elif kind == "cut-length":
                body = self.content(name)
                self.reply(200, body)
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
            elif kind == "cut-close":
                body = self.content(name)[: int(query["at"][0])]
                self.wfile.write(self.reply(200, body, length=False))
                self.close_connection = True
            elif kind in ("big", "big-stream"):
                body = self.content(name) * int(query["times"][0])
                self.wfile.write(self.reply(200, body, length=kind == "big"))
                self.close_connection = True
            elif kind == "loop":
                self.redirect("/loop")
            elif kind == "redirect":
                self.redirect("/files/" + name)
            elif kind == "to-http":
                self.redirect("http://127.0.0.1:%d/files/%s" % (ports["http"], name))
            elif kind == "stall":
                self.record(0)
                stop.wait(120)
            else:
                self.wfile.write(self.reply(404, b"no such path\n"))
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    args = p.parse_args()

    plain = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    secure = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for s in (plain, secure):
        s.daemon_threads = True
    ports["http"] = plain.server_address[1]
    ports["https"] = secure.server_address[1]
    threading.Thread(target=secure.serve_forever, daemon=True).start()
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    sys.stdout.write("READY %d %d\n" % (ports["http"], ports["https"]))
    sys.stdout.flush()
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
