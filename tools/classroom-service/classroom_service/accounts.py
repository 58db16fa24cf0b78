"""The accounts of the login service and what a login leaves behind: password keys, SMS codes
and tickets.

Three accounts log in by phone number: the room's teacher (a "caster", who may teach), a
teacher who is no caster, and a parent with three students. All share one password, given on
the command line (--account-password). A password travels enciphered with the password key
("pwdkey") that the service issued to that phone number just before: AES-128 in ECB mode with
PKCS#7 padding, as hexadecimal text.
"""

import hashlib
import json
import base64
import secrets
import time
import urllib.parse

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

CASTER_MOBILE = "13800001001"
NON_CASTER_MOBILE = "13800001002"
PARENT_MOBILE = "13900002000"

# Failed password logins in a row from which the reply says "too many password errors" (90).
PASSWORD_ERRORS_LIMIT = 5

# The SMS code may be asked for again after this many seconds.
SMS_COOLDOWN_SECS = 60


def avatar_url(uid):
    return "https://cdn.classroom.local/avatar/%d.png" % uid


class Account:
    def __init__(self, mobile, kind, persons):
        self.mobile = mobile
        self.kind = kind          # "teacher" or "parent"
        self.persons = persons    # the teacher, or the parent's students (dicts as the replies give them)

    def as_dict(self):
        return {"mobile": self.mobile, "kind": self.kind, "persons": self.persons}


def _person(uid, name, gender="", caster=False, master=False, switched=0):
    return {"uid": uid, "realName": name, "gender": gender, "switchDatetime": switched,
            "avatar": avatar_url(uid), "master": master, "caster": caster}


def make_accounts():
    day = 24 * 3600 * 1000
    base = 1700000000000
    return {a.mobile: a for a in (
        Account(CASTER_MOBILE, "teacher", [_person(1001, "Lin Wei", caster=True, master=True)]),
        Account(NON_CASTER_MOBILE, "teacher", [_person(1002, "Zhao Min", caster=False, master=False)]),
        Account(PARENT_MOBILE, "parent", [_person(2001, "Chen Yu", "F", switched=base),
                                          _person(2002, "Wang Fang", "F", switched=base + day),
                                          _person(2003, "Li Hao", "M", switched=base + 2 * day)]),
    )}


def decipher(hex_text, hex_key):
    """The text that the hexadecimal cipher text holds under the key; None when it cannot."""
    try:
        key = bytes.fromhex(hex_key)[:16]
        data = bytes.fromhex(hex_text)
        if len(key) != 16 or not data or len(data) % 16:
            return None
        decryptor = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
        padded = decryptor.update(data) + decryptor.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return (unpadder.update(padded) + unpadder.finalize()).decode("utf-8")
    except ValueError:
        return None


def encipher(text, hex_key):
    """The reverse of decipher (for tests of the service itself)."""
    padder = padding.PKCS7(128).padder()
    padded = padder.update(text.encode("utf-8")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(bytes.fromhex(hex_key)[:16]), modes.ECB()).encryptor()
    return (encryptor.update(padded) + encryptor.finalize()).hex()


class Accounts:
    """The accounts and the login state kept between requests."""

    def __init__(self, password, keys):
        self.password = password
        self.keys = keys                 # index -> key text (0 app id, 1 signing, 3 and 4 auth token)
        self.accounts = make_accounts()
        self.pwdkeys = {}                # mobile -> the last password key issued
        self.sms = {}                    # mobile -> {"code", "sent_at", "count"}
        self.tickets = {}                # ticket -> mobile
        self.password_errors = {}        # mobile -> failed password logins in a row

    def account(self, mobile):
        return self.accounts.get(mobile)

    def set_avatar_base(self, base):
        """Every person's picture is <base><uid>.png from now on."""
        for account in self.accounts.values():
            for person in account.persons:
                person["avatar"] = "%s%d.png" % (base, person["uid"])

    def issue_pwdkey(self, mobile):
        key = secrets.token_hex(16)
        self.pwdkeys[mobile] = key
        return key

    def check_password(self, mobile, enciphered):
        """True when the enciphered text holds the account's password under the key issued last;
        the key serves one attempt."""
        key = self.pwdkeys.pop(mobile, None)
        return key is not None and decipher(enciphered, key) == self.password

    def note_password_error(self, mobile):
        """The number of failed password logins in a row, this one included."""
        self.password_errors[mobile] = self.password_errors.get(mobile, 0) + 1
        return self.password_errors[mobile]

    def send_sms(self, mobile, now=None):
        """(code, 0) for a new code, or (None, seconds left) while the last one is too recent."""
        now = time.time() if now is None else now
        last = self.sms.get(mobile)
        if last and now - last["sent_at"] < SMS_COOLDOWN_SECS:
            return None, int(SMS_COOLDOWN_SECS - (now - last["sent_at"])) + 1
        code = "%06d" % secrets.randbelow(1000000)
        self.sms[mobile] = {"code": code, "sent_at": now, "count": (last or {}).get("count", 0) + 1}
        return code, 0

    def check_sms(self, mobile, code):
        """True for the code sent last; a code serves one login."""
        sent = self.sms.get(mobile)
        if not sent or not sent.get("code") or sent["code"] != code:
            return False
        sent["code"] = ""
        return True

    def new_ticket(self, mobile):
        ticket = "tk-" + secrets.token_hex(12)
        self.tickets[ticket] = mobile
        self.password_errors.pop(mobile, None)
        return ticket

    def auth_token_person(self, token):
        """(account, person, app id) of a valid auth token whose uid is one of the account's
        persons, or None."""
        found = self._auth_token(token)
        if found is None:
            return None
        account, uid, app_id = found
        person = next((p for p in account.persons if str(p["uid"]) == uid), None)
        return None if person is None else (account, person, app_id)

    def known_uids(self):
        return {str(p["uid"]) for a in self.accounts.values() for p in a.persons}

    def auth_token_account(self, token):
        found = self._auth_token(token)
        return None if found is None else found[0]

    def _auth_token(self, token):
        """The account whose ticket the schedule page's auth token was made with, or None.

        The token is Base64 of {"app_id","uid","time","sign"}; sign is the MD5 of
        "app_id=..&ticket=..&time=..&uid=.." followed by the key text 3 ("qt_stu") or 4."""
        try:
            fields = json.loads(base64.b64decode(token, validate=False).decode("utf-8"))
            app_id, uid, stamp, sign = fields["app_id"], fields["uid"], fields["time"], fields["sign"]
        except (ValueError, KeyError, TypeError):
            return None
        key = self.keys.get(3 if app_id == "qt_stu" else 4, "")
        if not key:
            return None
        for ticket, mobile in self.tickets.items():
            text = "app_id=%s&ticket=%s&time=%s&uid=%s%s" % (app_id, ticket, stamp, uid, key)
            if secrets.compare_digest(hashlib.md5(text.encode("utf-8")).hexdigest(), str(sign)):
                account = self.accounts.get(mobile)
                return None if account is None else (account, str(uid), app_id)
        return None

    def login_data(self, mobile, base_url):
        """The "data" of a successful login reply."""
        account = self.accounts[mobile]
        now = int(time.time() * 1000)
        data = {"ticket": self.new_ticket(mobile), "expire": now + 7 * 24 * 3600 * 1000, "serverTime": now,
                "commonUrlList": {"schedule": urllib.parse.quote(base_url + "/pages/schedule", safe="")}}
        if account.kind == "parent":
            data["studentList"] = [self.encoded(p) for p in account.persons]
        else:
            data["teacher"] = {k: v for k, v in self.encoded(account.persons[0]).items()
                               if k in ("uid", "realName", "avatar", "master", "caster")}
        return data

    @staticmethod
    def encoded(person):
        """A person as the replies give it: the avatar's address percent-encoded."""
        out = dict(person)
        out["avatar"] = urllib.parse.quote(person["avatar"], safe="")
        return out
