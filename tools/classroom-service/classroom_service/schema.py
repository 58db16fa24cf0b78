"""The generated Python classes of the kodec schema.

They come from a folder that the build filled with `protoc --python_out` (the build tree),
or, when none is given, are generated at start into a temporary folder from the schema
files of the repository.
"""

import atexit
import importlib
import os
import shutil
import subprocess
import sys
import tempfile

SCHEMA_FILES = ("kodec.proto", "msg_type.proto", "logical.proto")
DEFAULT_PROTO_DIR = os.path.normpath(
    os.path.join(os.path.dirname(__file__), "..", "..", "..", "wirelink", "src", "comunication"))


class Schema:
    """The three generated modules: kodec, msg_type and logical."""

    def __init__(self, kodec, msg_type, logical):
        self.kodec = kodec
        self.msg_type = msg_type
        self.logical = logical

    def msg_type_name(self, number):
        try:
            return self.msg_type.MsgType.Name(number)
        except ValueError:
            return ""


def generate(proto_dir, out_dir, protoc="protoc"):
    """Runs protoc for the schema files of proto_dir into out_dir."""
    files = [os.path.join(proto_dir, name) for name in SCHEMA_FILES]
    subprocess.run([protoc, "--python_out=" + out_dir, "-I", proto_dir] + files, check=True)


def load(schema_dir=None, proto_dir=DEFAULT_PROTO_DIR):
    if not schema_dir:
        schema_dir = tempfile.mkdtemp(prefix="classroom-schema-")
        atexit.register(shutil.rmtree, schema_dir, True)
        generate(proto_dir, schema_dir)
    # The generated modules import each other by their bare names.
    if schema_dir not in sys.path:
        sys.path.insert(0, schema_dir)
    return Schema(importlib.import_module("kodec_pb2"),
                  importlib.import_module("msg_type_pb2"),
                  importlib.import_module("logical_pb2"))
