"""RSA PKCS #1 v1.5 signatures with SHA-1 in pure Python, as a printer signs
its signed trees: the standard library has no RSA.

    key = SigningKey.from_pem("sign.key")   # openssl genrsa -traditional
    signature = key.sign(data)              # bytes, as long as the modulus

Only the PKCS #1 RSAPrivateKey form ("BEGIN RSA PRIVATE KEY") is read; its
CRT parts make a signature a few milliseconds.
"""

import base64
import hashlib

# DER of the DigestInfo AlgorithmIdentifier for SHA-1, the prefix of its hash.
SHA1_DIGEST_INFO = bytes.fromhex("3021300906052b0e03021a05000414")
PEM_BEGIN = "-----BEGIN RSA PRIVATE KEY-----"
PEM_END = "-----END RSA PRIVATE KEY-----"


def der_element(data, at):
    """(tag, content start, content end) of the DER element at data[at]."""
    if at + 2 > len(data):
        raise ValueError("DER element cut short")
    tag, length = data[at], data[at + 1]
    at += 2
    if length & 0x80:
        count = length & 0x7F
        if count == 0 or count > 4 or at + count > len(data):
            raise ValueError("bad DER length")
        length = int.from_bytes(data[at:at + count], "big")
        at += count
    if at + length > len(data):
        raise ValueError("DER element cut short")
    return tag, at, at + length


def der_integers(data):
    """The INTEGERs of the one SEQUENCE that data holds."""
    tag, at, end = der_element(data, 0)
    if tag != 0x30 or end != len(data):
        raise ValueError("not one DER SEQUENCE")
    numbers = []
    while at < end:
        tag, start, at = der_element(data, at)
        if tag != 0x02:
            raise ValueError("not an INTEGER")
        numbers.append(int.from_bytes(data[start:at], "big"))
    return numbers


class SigningKey:
    def __init__(self, n, e, d, p, q, dp, dq, qinv):
        self.n, self.e, self.d = n, e, d
        self.p, self.q, self.dp, self.dq, self.qinv = p, q, dp, dq, qinv
        self.size = (n.bit_length() + 7) // 8

    @classmethod
    def from_pem(cls, path):
        with open(path, encoding="ascii") as f:
            text = f.read()
        begin, end = text.find(PEM_BEGIN), text.find(PEM_END)
        if begin < 0 or end < begin:
            raise ValueError("%s holds no RSA PRIVATE KEY" % path)
        der = base64.b64decode("".join(text[begin + len(PEM_BEGIN):end].split()), validate=True)
        numbers = der_integers(der)
        # version, n, e, d, p, q, d mod (p-1), d mod (q-1), q^-1 mod p
        if len(numbers) != 9 or numbers[0] != 0:
            raise ValueError("%s is not a two-prime RSAPrivateKey" % path)
        return cls(*numbers[1:])

    def sign(self, data):
        """The PKCS #1 v1.5 signature of SHA-1(data)."""
        digest = SHA1_DIGEST_INFO + hashlib.sha1(data).digest()
        padding = self.size - 3 - len(digest)
        if padding < 8:
            raise ValueError("modulus too small")
        m = int.from_bytes(b"\x00\x01" + b"\xff" * padding + b"\x00" + digest, "big")
        # Chinese remainder: two half-size exponentiations instead of one.
        m1 = pow(m, self.dp, self.p)
        m2 = pow(m, self.dq, self.q)
        s = m2 + self.q * ((self.qinv * (m1 - m2)) % self.p)
        if pow(s, self.e, self.n) != m:
            raise ValueError("inconsistent key")
        return s.to_bytes(self.size, "big")
