"""The HTTPS side of the service: the service's web addresses over TLS (aiohttp).

It runs when the service is started with a certificate: --tls-cert and --tls-key (PEM files, the
tests' own CA), or --ca-dir, which makes a throwaway CA and a server certificate for 127.0.0.1
and localhost at start and writes the CA's DER certificate into that folder (the client's "ca"
folder, whose certificates the client trusts). The address prefix is https://<host>:<port>.

Every request is logged as an event "https" (method, path, status); what it serves is added by
the modules that own the addresses (avatars.py: the room members' pictures).
"""

import datetime
import ipaddress
import os
import shutil
import ssl
import tempfile

from aiohttp import web

CA_FILE_NAME = "classroom-service-ca.der"


def _throwaway_certificates(ca_dir):
    """A CA and a server certificate signed by it (EC P-256, two days), the server's as PEM files
    in a private temporary folder; the CA's DER into ca_dir. Returns (cert path, key path,
    folder)."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.now(datetime.timezone.utc)
    start, end = now - datetime.timedelta(hours=1), now + datetime.timedelta(days=2)

    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "classroom service local CA")])
    ca = (x509.CertificateBuilder().subject_name(ca_name).issuer_name(ca_name)
          .public_key(ca_key.public_key()).serial_number(x509.random_serial_number())
          .not_valid_before(start).not_valid_after(end)
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=False, content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                       crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
          .sign(ca_key, hashes.SHA256()))

    key = ec.generate_private_key(ec.SECP256R1())
    server = (x509.CertificateBuilder()
              .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")]))
              .issuer_name(ca_name).public_key(key.public_key()).serial_number(x509.random_serial_number())
              .not_valid_before(start).not_valid_after(end)
              .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1")),
                                                          x509.DNSName("localhost")]), critical=False)
              .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
              .add_extension(x509.ExtendedKeyUsage([x509.oid.ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
              .sign(ca_key, hashes.SHA256()))

    os.makedirs(ca_dir, exist_ok=True)
    with open(os.path.join(ca_dir, CA_FILE_NAME), "wb") as out:
        out.write(ca.public_bytes(serialization.Encoding.DER))

    # The server's key, for the moment it takes to load it: a folder only this user may read.
    folder = tempfile.mkdtemp(prefix="classroom-tls-")
    cert_path, key_path = os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")
    with open(cert_path, "wb") as out:
        out.write(server.public_bytes(serialization.Encoding.PEM))
    with open(os.open(key_path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as out:
        out.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))
    return cert_path, key_path, folder


class HttpsSide:
    def __init__(self, events, host="127.0.0.1"):
        self.events = events
        self.host = host
        self.port = 0
        self.app = web.Application(middlewares=[self._log])
        self._runner = None
        self._when_listening = []

    @property
    def base_url(self):
        return "https://%s:%d" % (self.host, self.port)

    def add_get(self, path, handler):
        """handler(request) -> web.Response for GET (and HEAD) of the path (aiohttp's patterns);
        before start."""
        self.app.router.add_get(path, handler)

    def when_listening(self, call):
        """call() once the port, and so base_url, is known; before start."""
        self._when_listening.append(call)

    @web.middleware
    async def _log(self, request, handler):
        try:
            response = await handler(request)
        except web.HTTPException as error:
            self.events.add("https", method=request.method, path=request.path, status=error.status)
            raise
        self.events.add("https", method=request.method, path=request.path, status=response.status)
        return response

    async def start(self, port=0, cert=None, key=None, ca_dir=None):
        """Listens with the given certificate, or with a throwaway one whose CA goes into ca_dir."""
        folder = None
        if not cert:
            cert, key, folder = _throwaway_certificates(ca_dir)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        try:
            context.load_cert_chain(cert, key)
        finally:
            # Loaded: the throwaway key need not stay on disk.
            if folder:
                shutil.rmtree(folder, ignore_errors=True)
        self._runner = web.AppRunner(self.app, access_log=None)
        await self._runner.setup()
        site = web.TCPSite(self._runner, self.host, port, ssl_context=context, reuse_address=True)
        await site.start()
        self.port = site._server.sockets[0].getsockname()[1]
        for call in self._when_listening:
            call()
        return self.port

    async def stop(self):
        if self._runner is not None:
            await self._runner.cleanup()
