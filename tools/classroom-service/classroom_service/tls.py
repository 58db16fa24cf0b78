"""The HTTPS side's certificates: a throwaway CA made at every start and a server certificate it
signs for 127.0.0.1 and localhost. Only the CA's certificate leaves the process: its DER is
written into the client's "ca" folder, which the client adds to the CAs it trusts. The keys live
in memory and in a private temporary file for as long as the TLS context takes to load them.
"""

import datetime
import os
import ssl
import tempfile
import ipaddress

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

# The file the CA's certificate gets in the "ca" folder.
CA_FILE_NAME = "classroom-service-ca.der"


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "classroom service (local)"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def make_certificates(hosts=("127.0.0.1", "localhost")):
    """(CA certificate, server certificate, server key): a new CA and a certificate it signs
    whose subject alternative names are the hosts (addresses as IP entries, names as DNS)."""
    now = datetime.datetime.now(datetime.timezone.utc)
    not_before = now - datetime.timedelta(minutes=5)
    not_after = now + datetime.timedelta(days=2)

    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_name = _name("classroom service throwaway CA")
    ca = (x509.CertificateBuilder()
          .subject_name(ca_name).issuer_name(ca_name)
          .public_key(ca_key.public_key())
          .serial_number(x509.random_serial_number())
          .not_valid_before(not_before).not_valid_after(not_after)
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=False, content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                       crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
          .add_extension(x509.SubjectKeyIdentifier.from_public_key(ca_key.public_key()), critical=False)
          .sign(ca_key, hashes.SHA256()))

    names = []
    for host in hosts:
        try:
            names.append(x509.IPAddress(ipaddress.ip_address(host)))
        except ValueError:
            names.append(x509.DNSName(host))
    key = ec.generate_private_key(ec.SECP256R1())
    server = (x509.CertificateBuilder()
              .subject_name(_name(hosts[0])).issuer_name(ca_name)
              .public_key(key.public_key())
              .serial_number(x509.random_serial_number())
              .not_valid_before(not_before).not_valid_after(not_after)
              .add_extension(x509.SubjectAlternativeName(names), critical=False)
              .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
              .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
              .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()), critical=False)
              .sign(ca_key, hashes.SHA256()))
    return ca, server, key


def server_context(server, key, ca):
    """A TLS server context with the certificate chain (server, then CA) and its key."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    pem = (key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())
           + server.public_bytes(serialization.Encoding.PEM) + ca.public_bytes(serialization.Encoding.PEM))
    # load_cert_chain reads files only: a file of our own (0600) for the moment it takes.
    descriptor, path = tempfile.mkstemp(prefix="classroom-service-", suffix=".pem")
    try:
        with os.fdopen(descriptor, "wb") as out:
            out.write(pem)
        context.load_cert_chain(path)
    finally:
        os.unlink(path)
    return context


def write_ca(ca, folder):
    """Writes the CA's certificate (DER) into the folder, made when missing; its path."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, CA_FILE_NAME)
    with open(path + ".part", "wb") as out:
        out.write(ca.public_bytes(serialization.Encoding.DER))
    os.replace(path + ".part", path)
    return path
