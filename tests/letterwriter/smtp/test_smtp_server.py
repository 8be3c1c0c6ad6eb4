#!/usr/bin/python3
"""An SMTP server for the letter writer's tests, on the loopback address.

usage: test_smtp_server.py OUTDIR [--tls CERT KEY] [--user NAME --password PW] [--drop]

Offers STARTTLS with the given certificate (none without --tls); AUTH is
accepted only after STARTTLS, for the one user given. Every message is
written to OUTDIR as message-N.json (envelope, headers, text and HTML
bodies, attachments) with each attachment's bytes in message-N-K.bin; every
AUTH attempt is appended to OUTDIR/auth.log. --drop closes the connection
in the middle of the message. Prints "PORT <n>" when it listens.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import re
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, outdir, drop, refuse=None):
        self.outdir = outdir
        self.drop = drop
        self.refuse = refuse
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.drop:
            session.transport.close()
            return "421 dropped"
        if self.refuse:
            return self.refuse
        self.count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "headers": {k: str(v) for k, v in message.items()},
            "text": None,
            "html": None,
            "attachments": [],
            "related": [],
            # What strict receivers look at: the parser's complaints, the
            # header section as sent, and line feeds without a carriage return.
            "defects": [type(d).__name__ for part in message.walk() for d in part.defects],
            "raw_headers": envelope.content.split(b"\r\n\r\n", 1)[0].decode("latin-1"),
            "bare_lf": re.search(rb"(?<!\r)\n", envelope.content) is not None,
            # The lines that name a part's file, as sent.
            "filename_lines": [line.decode("latin-1") for line in envelope.content.split(b"\r\n")
                               if b"filename" in line or b"Content-Disposition" in line],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get("Content-ID"):
                record["related"].append({"content_id": part.get("Content-ID"),
                                          "type": part.get_content_type()})
            elif part.get_filename():
                data = part.get_payload(decode=True)
                index = len(record["attachments"]) + 1
                path = os.path.join(self.outdir, "message-%d-%d.bin" % (self.count, index))
                with open(path, "wb") as out:
                    out.write(data)
                record["attachments"].append({"filename": part.get_filename(),
                                              "type": part.get_content_type(),
                                              "encoding": part.get("Content-Transfer-Encoding", ""),
                                              "file": path})
            elif part.get_content_type() == "text/plain":
                record["text"] = part.get_content()
            elif part.get_content_type() == "text/html":
                record["html"] = part.get_content()
        with open(os.path.join(self.outdir, "message-%d.json" % self.count), "w") as out:
            json.dump(record, out, indent=1)
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--tls", nargs=2)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--drop", action="store_true")
    parser.add_argument("--require-login", action="store_true")
    parser.add_argument("--refuse", help="the reply to every message, such as '452 mailbox full'")
    args = parser.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and args.user is not None
              and auth_data.login.decode() == args.user and auth_data.password.decode() == args.password)
        with open(os.path.join(args.outdir, "auth.log"), "a") as log:
            log.write("%s tls=%s ok=%s\n" % (mechanism, session.ssl is not None, ok))
        return AuthResult(success=ok)

    context = None
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(args.outdir, args.drop, args.refuse), hostname="127.0.0.1", port=port,
                            server_hostname="localhost", tls_context=context, authenticator=authenticator,
                            auth_require_tls=True, auth_required=args.require_login)
    controller.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()  # runs until the test closes our input
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
