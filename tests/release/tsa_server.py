"""tsa_server.py PORT_FILE LOG TS_CONFIG: a local RFC 3161 time-stamp server for the tests.

POST /tsa answers with OpenSSL's `ts -reply` under TS_CONFIG; POST /refuse answers 503, as a server
that is down does. Every request's path is appended to LOG. The port, chosen by the system, is written
to PORT_FILE once the server listens.
"""
import http.server
import subprocess
import sys
import tempfile

port_file, log, ts_config = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(log, "a") as f:
            f.write(self.path + "\n")
        if self.path != "/tsa":
            self.send_response(503)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with tempfile.TemporaryDirectory() as folder:
            with open(f"{folder}/query.tsq", "wb") as f:
                f.write(query)
            subprocess.run(["openssl", "ts", "-reply", "-config", ts_config, "-queryfile",
                            f"{folder}/query.tsq", "-out", f"{folder}/reply.tsr"],
                           check=True, capture_output=True)
            with open(f"{folder}/reply.tsr", "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(port_file, "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
