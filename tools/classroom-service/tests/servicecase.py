"""A test case class with one classroom service for the whole class: started with its CA written
into a temporary "ca" folder, its control port open, its CA trusted by `context`."""

import json
import os
import ssl
import subprocess
import tempfile
import time
import unittest
import urllib.request
import uuid

import test_rtc_room as rtc


class ServiceCase(unittest.TestCase):
    # Further arguments of the service, for a class to set.
    SERVICE_ARGS = ()
    # The app keys by number, for a class whose service checks signs: written to a keys file the
    # service reads (--keys-file).
    KEYS = {}

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        args = [rtc.SERVICE, "--stdin-quits", "--ca-dir", os.path.join(cls.folder.name, "ca")] + list(cls.SERVICE_ARGS)
        if cls.KEYS:
            keys = os.path.join(cls.folder.name, "keys.ini")
            with open(keys, "w") as out:
                out.write("[keys]\n" + "".join("%d=%s\n" % item for item in cls.KEYS.items()))
            args += ["--keys-file", keys]
        if rtc.SCHEMA_DIR:
            args += ["--schema-dir", rtc.SCHEMA_DIR]
        cls.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        cls.ports = json.loads(cls.process.stdout.readline())
        cls.control_lines = rtc.Lines(cls.ports["control_port"])
        with open(cls.ports["ca_file"], "rb") as der:
            cls.context = ssl.create_default_context(cadata=ssl.DER_cert_to_PEM_cert(der.read()))

    @classmethod
    def tearDownClass(cls):
        cls.control_lines.close()
        cls.process.stdin.close()
        cls.process.wait(10)
        cls.process.stdout.close()
        cls.folder.cleanup()

    def control(self, cmd, **args):
        args["cmd"] = cmd
        self.control_lines.send(args)
        answer = self.control_lines.read()
        self.assertTrue(answer["ok"], answer)
        return answer

    @staticmethod
    def until(condition, timeout=15):
        """Whether the condition holds within the time, asked every 50 ms."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def upload(self, token, data=b"\x89PNG\r\n\x1a\nrest", name="shot.png"):
        """Uploads the data as the form's "common_file" with the message token; the reply."""
        boundary = "b-" + uuid.uuid4().hex
        body = ("--%s\r\nContent-Disposition: form-data; name=\"common_file\"; filename=\"%s\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n" % (boundary, name)).encode() + data \
            + ("\r\n--%s--\r\n" % boundary).encode()
        request = urllib.request.Request(
            "https://127.0.0.1:%d/i/logical/common-file/upload" % self.ports["https_port"], body,
            {"Content-Type": "multipart/form-data; boundary=" + boundary, "message-token": token})
        with urllib.request.urlopen(request, timeout=10, context=self.context) as reply:
            return json.loads(reply.read())
