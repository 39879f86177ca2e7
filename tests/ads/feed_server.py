#!/usr/bin/python3
# The promoted apps' web server as the feed tests need it: HTTPS on 127.0.0.1 with the
# certificate it is given, serving the files of one folder by name, plus a few answers
# no honest server gives. Prints its port, and ends when its standard input closes or
# after two minutes, whichever comes first.
#   feed_server.py FOLDER CERT KEY
import http.server
import os
import ssl
import sys
import threading
import time

folder, cert, key = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/")
        if name == "truncated":  # promises more than it sends
            self.send_response(200)
            self.send_header("Content-Length", "5000")
            self.end_headers()
            self.wfile.write(b'{"appsads": [{"id": 1, "name1": "Cut')
            self.wfile.flush()
            self.close_connection = True
            return
        if name == "huge":  # never stops
            self.send_response(200)
            self.end_headers()
            chunk = b" " * 65536
            try:
                for _ in range(64):
                    self.wfile.write(chunk)
            except OSError:
                pass
            return
        if name.startswith("slow"):  # answers after the client has given up
            time.sleep(5)
        path = os.path.join(folder, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)


def stop_when_told():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=stop_when_told, daemon=True).start()
threading.Timer(120, lambda: os._exit(0)).start()
server.serve_forever()
