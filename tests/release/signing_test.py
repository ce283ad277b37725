#!/usr/bin/env python3
"""A release signed with a throw-away self-signed code-signing certificate
that openssl makes: every signed file verified by osslsigncode against
that certificate, a signed file changed afterwards failing, and neither
the certificate's key nor its password in the output, in the release or
on osslsigncode's command line (a stand-in on PATH records that). And
its checksums signed with a throw-away OpenPGP key that gpg makes in a
key ring of its own: the signature verified by gpg with the public key
alone, changed checksums failing, and no signature (nor an old one left)
from a release made without the key.

    signing_test.py SigningTests
    signing_test.py ChecksumSigningTests

Environment: QUELLIBOR_VERSION, QUELLIBOR_BUILD (the build folder whose
release trees release.sh reuses: nothing is compiled again),
QUELLIBOR_DIST (the unsigned release made from them; else dist/).
"""
import os
import secrets
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from release_files import ROOT, VERSION, ZIP  # noqa: E402

PROGRAMS = ["Quellibor.exe", "quellibor-cli.exe"]
NO_OPENPGP_KEY = "release.sh: no OpenPGP key (QUELLIBOR_GPG_KEY) given: SHA256SUMS has no signature"


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=600, **kwargs)


class SigningTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quellibor-signing-")
        cls.osslsigncode = shutil.which("osslsigncode")
        cls.password = "pw-" + secrets.token_hex(12)
        password_file = cls.file("password")
        with open(os.open(password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(cls.password)
        cls.key, cls.certificate, cls.pkcs12 = cls.file("key.pem"), cls.file("cert.pem"), cls.file("signing.p12")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", cls.key,
                        "-out", cls.certificate, "-days", "2", "-subj", "/CN=Quellibor test signing",
                        "-addext", "keyUsage=critical,digitalSignature",
                        "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
        subprocess.run(["openssl", "pkcs12", "-export", "-inkey", cls.key, "-in", cls.certificate,
                        "-out", cls.pkcs12, "-passout", "file:" + password_file], check=True, capture_output=True)
        # A stand-in osslsigncode first on PATH notes each command line.
        cls.calls = cls.file("osslsigncode-calls")
        stand_in = os.path.join(cls.work, "bin")
        os.makedirs(stand_in)
        with open(os.path.join(stand_in, "osslsigncode"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec "%s" "$@"\n' % (cls.calls, cls.osslsigncode))
        os.chmod(os.path.join(stand_in, "osslsigncode"), 0o755)
        cls.dist = cls.file("dist")
        env = dict(os.environ, QUELLIBOR_DIST=cls.dist, QUELLIBOR_SIGN_PKCS12=cls.pkcs12,
                   QUELLIBOR_SIGN_PASSWORD=cls.password, PATH=stand_in + os.pathsep + os.environ["PATH"])
        cls.release = run(["bash", os.path.join(ROOT, "scripts", "release.sh")], env=env, text=True)
        cls.signed = {name: cls.file("signed-" + name) for name in PROGRAMS}
        if cls.release.returncode == 0:
            with zipfile.ZipFile(os.path.join(cls.dist, "Quellibor-%s-win32.zip" % VERSION)) as archive:
                for name, path in cls.signed.items():
                    with open(path, "wb") as f:
                        f.write(archive.read(name))
            cls.signed["msi"] = os.path.join(cls.dist, "Quellibor-%s-x86.msi" % VERSION)
            unpacked = cls.file("unpacked")
            subprocess.run(["msiextract", "--directory", unpacked, cls.signed["msi"]], check=True, capture_output=True)
            for name in PROGRAMS:
                cls.signed["msi/" + name] = os.path.join(unpacked, "Program Files", "Quellibor", name)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def file(cls, name):
        return os.path.join(cls.work, name)

    def setUp(self):
        self.assertEqual(self.release.returncode, 0, self.release.stdout[-3000:] + self.release.stderr[-3000:])

    def verify(self, path):
        return run([self.osslsigncode, "verify", "-CAfile", self.certificate, "-in", path], text=True)

    def test_each_signed_file_verifies_against_the_certificate(self):
        for name, path in self.signed.items():
            with self.subTest(name=name):
                verified = self.verify(path)
                self.assertEqual(verified.returncode, 0, verified.stdout[-2000:] + verified.stderr[-2000:])
                self.assertRegex(verified.stdout, r"Message digest algorithm *: SHA256")
                self.assertIn("Subject: /CN=Quellibor test signing", verified.stdout)

    def test_a_file_changed_after_signing_fails(self):
        for name, path in self.signed.items():
            with self.subTest(name=name):
                with open(path, "rb") as f:
                    data = bytearray(f.read())
                data[len(data) // 2] ^= 0xFF
                changed = self.file("changed")
                with open(changed, "wb") as f:
                    f.write(data)
                self.assertNotEqual(self.verify(changed).returncode, 0)

    def test_a_signed_program_is_the_unsigned_one_with_its_signature(self):
        # The unsigned release of the same commit, which scripts/test.sh made.
        with zipfile.ZipFile(ZIP) as unsigned:
            for name in PROGRAMS:
                removed = self.file("removed-" + name)
                done = run([self.osslsigncode, "remove-signature", "-in", self.signed[name], "-out", removed])
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(removed, "rb") as f:
                    self.assertEqual(f.read(), unsigned.read(name), name)

    def test_programs_signed_before_packing_the_package_after(self):
        with open(self.calls) as f:
            calls = f.read().splitlines()
        self.assertEqual([call.split()[0] for call in calls], ["sign"] * 3)
        signed = [call.split(" -in ")[1].split()[0] for call in calls]
        self.assertEqual([os.path.basename(path) for path in signed], PROGRAMS + ["Quellibor-%s-x86.msi" % VERSION])
        for call in calls:
            self.assertIn(" -h sha256 ", call)

    def test_certificate_and_password_stay_out_of_output_command_lines_and_release(self):
        self.assertNotIn("unsigned", self.release.stdout + self.release.stderr)
        with open(self.key) as f:
            key = "".join(f.read().split("-----")[2].split())
        with open(self.pkcs12, "rb") as f:
            pkcs12 = f.read()
        with open(self.calls) as f:
            calls = f.read()
        for secret in (self.password, self.pkcs12, key[:64]):
            self.assertNotIn(secret, self.release.stdout + self.release.stderr)
            self.assertNotIn(secret, calls)
        key_der = run(["openssl", "pkey", "-in", self.key, "-outform", "DER"]).stdout
        for name in os.listdir(self.dist):
            with open(os.path.join(self.dist, name), "rb") as f:
                data = f.read()
            for secret in (self.password.encode(), self.password.encode("utf-16-le"), pkcs12[:256],
                           key_der[-256:]):
                self.assertNotIn(secret, data, name)


class ChecksumSigningTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quellibor-gpg-")
        cls.keyring = cls.file("keyring")
        os.mkdir(cls.keyring, 0o700)
        made = cls.gpg(cls.keyring, "--passphrase", "", "--quick-generate-key",
                       "Quellibor test release <release@example.org>", "ed25519", "sign", "1d")
        if made.returncode:
            raise AssertionError(made.stderr)
        listed = cls.gpg(cls.keyring, "--with-colons", "--list-secret-keys").stdout
        cls.fingerprint = [line.split(":")[9] for line in listed.splitlines() if line.startswith("fpr:")][0]
        cls.dist = cls.file("dist")
        env = dict(os.environ, QUELLIBOR_DIST=cls.dist, GNUPGHOME=cls.keyring)
        release = os.path.join(ROOT, "scripts", "release.sh")
        cls.signed_release = run(["bash", release], env=dict(env, QUELLIBOR_GPG_KEY=cls.fingerprint), text=True)
        # What a signed release published: kept before the folder is used again.
        cls.published = cls.file("published")
        os.mkdir(cls.published)
        for name in ("SHA256SUMS", "SHA256SUMS.asc"):
            if os.path.isfile(os.path.join(cls.dist, name)):
                shutil.copy(os.path.join(cls.dist, name), cls.published)
        # Made again into the same folder without the key.
        env.pop("QUELLIBOR_GPG_KEY", None)
        cls.plain_release = run(["bash", release], env=env, text=True)
        # One who checks a release has the public key alone.
        cls.checker = cls.file("checker")
        os.mkdir(cls.checker, 0o700)
        public = cls.file("public.asc")
        cls.gpg(cls.keyring, "--armor", "--output", public, "--export", cls.fingerprint)
        cls.gpg(cls.checker, "--import", public)

    @classmethod
    def tearDownClass(cls):
        for home in (cls.keyring, cls.checker):
            run(["gpgconf", "--homedir", home, "--kill", "all"])
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def file(cls, name):
        return os.path.join(cls.work, name)

    @classmethod
    def gpg(cls, home, *args, **kwargs):
        return run(["gpg", "--homedir", home, "--batch", "--status-fd", "1"] + list(args), text=True, **kwargs)

    def setUp(self):
        for release in (self.signed_release, self.plain_release):
            self.assertEqual(release.returncode, 0, release.stdout[-3000:] + release.stderr[-3000:])

    def verify(self, checksums):
        return self.gpg(self.checker, "--verify", os.path.join(self.published, "SHA256SUMS.asc"), checksums)

    def test_checksums_verify_against_the_key(self):
        self.assertNotIn(NO_OPENPGP_KEY, self.signed_release.stdout)
        with open(os.path.join(self.published, "SHA256SUMS.asc")) as f:
            self.assertTrue(f.read().startswith("-----BEGIN PGP SIGNATURE-----\n"))
        verified = self.verify(os.path.join(self.published, "SHA256SUMS"))
        self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
        self.assertIn("[GNUPG:] VALIDSIG %s " % self.fingerprint, verified.stdout)
        # The checksums signed are those of the release's files.
        checked = run(["sha256sum", "--strict", "-c", os.path.join(self.published, "SHA256SUMS")], cwd=self.dist)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_changed_checksums_fail(self):
        with open(os.path.join(self.published, "SHA256SUMS")) as f:
            checksums = f.read()
        digit = checksums[0]
        for name, changed in [("a digit", ("1" if digit == "0" else "0") + checksums[1:]),
                              ("a line more", checksums + "0" * 64 + "  other.exe\n")]:
            with self.subTest(name):
                path = self.file("changed-SHA256SUMS")
                with open(path, "w") as f:
                    f.write(changed)
                verified = self.verify(path)
                self.assertNotEqual(verified.returncode, 0, verified.stdout)
                self.assertIn("[GNUPG:] BADSIG ", verified.stdout)

    def test_without_the_key_no_signature_is_made_or_left(self):
        self.assertEqual(self.plain_release.stdout.splitlines().count(NO_OPENPGP_KEY), 1)
        self.assertFalse(os.path.exists(os.path.join(self.dist, "SHA256SUMS.asc")))
        self.assertTrue(os.path.isfile(os.path.join(self.dist, "SHA256SUMS")))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
