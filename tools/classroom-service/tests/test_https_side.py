"""The HTTPS side on its throwaway CA, as ./scripts/run starts it: the CA's certificate in the
folder given, the members' pictures served over TLS that this CA verifies, the room's avatar
addresses pointing there.

Run by CTest (classroom_service_https_tests) with CLASSROOM_SERVICE and CLASSROOM_SCHEMA_DIR set.
"""

import json
import os
import socket
import ssl
import subprocess
import tempfile
import unittest
import urllib.error
import urllib.request

SERVICE = os.environ.get("CLASSROOM_SERVICE", os.path.join(os.path.dirname(__file__), "..", "classroom-service"))
SCHEMA_DIR = os.environ.get("CLASSROOM_SCHEMA_DIR")
CA_FILE = "classroom-service-ca.der"


class HttpsSideOnAThrowawayCa(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.ca_dir = os.path.join(cls.folder.name, "ca")
        args = [SERVICE, "--stdin-quits", "--ca-dir", cls.ca_dir] + (["--schema-dir", SCHEMA_DIR] if SCHEMA_DIR else [])
        cls.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        cls.ports = json.loads(cls.process.stdout.readline())
        with open(os.path.join(cls.ca_dir, CA_FILE), "rb") as der:
            cls.trusted = ssl.create_default_context(cadata=der.read())

    @classmethod
    def tearDownClass(cls):
        cls.process.stdin.close()
        cls.process.wait(10)
        cls.process.stdout.close()
        cls.folder.cleanup()

    def url(self, path, host="127.0.0.1"):
        return "https://%s:%d%s" % (host, self.ports["https_port"], path)

    def get(self, url, context=None):
        return urllib.request.urlopen(url, context=context or self.trusted, timeout=10)

    def room(self):
        with socket.create_connection(("127.0.0.1", self.ports["control_port"]), timeout=10) as control:
            control.sendall(b'{"cmd": "room"}\n')
            return json.loads(control.makefile().readline())["room"]

    def test_a_members_picture_is_a_png_of_its_own(self):
        with self.get(self.url("/avatar/2001.png")) as reply:
            self.assertEqual(reply.headers["Content-Type"], "image/png")
            first = reply.read()
        self.assertTrue(first.startswith(b"\x89PNG\r\n\x1a\n"))
        with self.get(self.url("/avatar/2001.png", host="localhost")) as reply:
            self.assertEqual(reply.read(), first, "the same picture under the other name")
        with self.get(self.url("/avatar/1001.png")) as reply:
            self.assertNotEqual(reply.read(), first)

    def test_an_unknown_member_or_path_is_not_found(self):
        for path in ("/avatar/9999.png", "/avatar/../room", "/elsewhere"):
            with self.subTest(path=path), self.assertRaises(urllib.error.HTTPError) as refused:
                self.get(self.url(path))
            self.assertEqual(refused.exception.code, 404)

    def test_another_ca_does_not_verify_it(self):
        with self.assertRaises(urllib.error.URLError) as failed:
            self.get(self.url("/avatar/2001.png"), ssl.create_default_context())
        self.assertIsInstance(failed.exception.reason, ssl.SSLCertVerificationError)

    def test_the_rooms_avatar_addresses_point_here(self):
        members = self.room()["members"]
        self.assertTrue(members)
        for member in members:
            self.assertEqual(member["avatar_url"], self.url("/avatar/%s.png" % member["user_id"]))

    def test_the_client_folder_gets_the_certificate_only(self):
        self.assertEqual(os.listdir(self.ca_dir), [CA_FILE])


if __name__ == "__main__":
    unittest.main()
