#!/usr/bin/env python3
"""The Windows zip that scripts/release.sh wrote, as a user gets it: its
files and texts, then unpacked into a folder whose path has spaces and
Chinese characters, the window and quellibor-cli.exe started from there
under Wine on the test display.

    zip_test.py ZipTests

Environment (set by CTest): QUELLIBOR_VERSION, QUELLIBOR_DIST (else dist/
of the checkout), and the end-to-end tests' BUILD_WIN, PROBE_EXE, E2E_OUT.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
import e2e_quellibor as e2e  # noqa: E402
from release_files import LICENSE_TEXT, VERSION, ZIP  # noqa: E402

FILES = {"Quellibor.exe", "quellibor-cli.exe", "README.txt", "LICENSE.txt", "policy/Quellibor.admx",
         "policy/en-US/Quellibor.adml", "policy/zh-CN/Quellibor.adml", "policy/zh-TW/Quellibor.adml"}
POLICY_SOURCES = os.path.join(HERE, "..", "..", "packaging", "windows", "policy")
BOM = b"\xef\xbb\xbf"
# Below the run's own folder, which the probe looks for in the program's path.
UNPACKED = os.path.join("下载 的 文件", "Quellibor %s 解压" % VERSION)
SANDBOX_LETTER = "s"


def windows_path(path):
    """The path as Wine shows a Unix path to programs: on drive Z:."""
    return "Z:" + path.replace("/", "\\")


class ZipTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(ZIP):
            raise AssertionError("%s is missing: run scripts/release.sh first" % ZIP)
        os.makedirs(e2e.E2E_OUT, exist_ok=True)
        cls.base = tempfile.mkdtemp(prefix="zip-", dir=e2e.E2E_OUT)
        cls.folder = os.path.join(cls.base, UNPACKED)
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = set(archive.namelist())
            archive.extractall(cls.folder)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.base, ignore_errors=True)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_zip_holds_the_programs_and_texts_notepad_shows_right(self):
        self.assertEqual({name for name in self.names if not name.endswith("/")}, FILES)
        for name in FILES:
            if name.startswith("policy/"):
                with open(os.path.join(POLICY_SOURCES, name[len("policy/"):]), "rb") as f:
                    self.assertEqual(self.read(name), f.read(), name)
        readme = self.read("README.txt")
        self.assertTrue(readme.startswith(BOM))
        text = readme[len(BOM):].decode("utf-8")
        self.assertNotIn("\n", text.replace("\r\n", ""))
        self.assertNotIn("\r", text.replace("\r\n", ""))
        self.assertTrue(text.startswith("Quellibor %s " % VERSION), text[:80])
        chinese, traditional, english = (text.index("==== 中文 ===="), text.index("==== 繁體中文 ===="),
                                         text.index("==== English ===="))
        self.assertLess(chinese, traditional)
        self.assertLess(traditional, english)
        self.assertIn("双击 Quellibor.exe", text[chinese:traditional])
        self.assertIn("按兩下 Quellibor.exe", text[traditional:english])
        self.assertIn("double-click Quellibor.exe", text[english:])
        # Each language tells automatic protection: its two settings, the icon and /tray.
        for half, words in ((text[chinese:traditional], ("插入时自动免疫(I)", "开机时启动(B)", "通知区域", "/tray")),
                            (text[traditional:english], ("插入時自動免疫(I)", "開機時啟動(B)", "通知區域", "/tray")),
                            (text[english:], ("Immunize when plugged in (I)", "Start at logon (B)",
                                              "notification area", "/tray"))):
            for word in words:
                self.assertIn(word, half)
        self.assertEqual(self.read("LICENSE.txt"), LICENSE_TEXT.replace("\n", "\r\n").encode("utf-8"))

    def test_window_starts_from_the_unpacked_folder(self):
        run_name = os.path.basename(self.base)
        program = os.path.join(self.folder, "Quellibor.exe")
        with open(os.path.join(self.base, "wine.log"), "w") as log:
            process = subprocess.Popen([e2e.WINE_RUN, program], cwd=self.folder, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log, env=e2e.display_env())

        def probe(command):
            return e2e.run([e2e.WINE_RUN, e2e.PROBE_EXE, command, run_name], capture_output=True)

        def form():
            try:
                state = json.loads(probe("state").stdout.decode("utf-8"))
            except (ValueError, subprocess.TimeoutExpired):
                return None
            form = state.get("form")
            return form if form and form["visible"] else None

        try:
            shown = e2e.wait_for(form, timeout=30)
            self.assertIsNotNone(shown, "the window of %s did not show" % program)
            self.assertEqual(shown["text"], e2e.CAPTION)
            e2e.save_screenshot(shown["rect"], "release-zip-window.png")
        finally:
            if process.poll() is None:
                probe("close")
                try:
                    process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.assertEqual(process.returncode, 0)

    def test_command_line_runs_from_the_unpacked_folder(self):
        stick = tempfile.mkdtemp(prefix="stick-", dir=self.base)
        e2e.map_drive(SANDBOX_LETTER, stick)
        self.addCleanup(e2e.unmap_drive, SANDBOX_LETTER)
        cli = os.path.join(self.folder, "quellibor-cli.exe")
        folder = windows_path(self.folder)
        env = dict(e2e.display_env(), LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8")
        for args, lines in [
            (["--version"], ["quellibor-cli %s" % VERSION]),
            (["immunize", SANDBOX_LETTER], ["S: 已免疫"]),
            (["status", SANDBOX_LETTER, folder], ["S: 已免疫", folder + ": 未免疫"]),
            (["--lang", "en", "status", SANDBOX_LETTER], ["S: immunized"]),
        ]:
            with self.subTest(args=args):
                done = subprocess.run([e2e.WINE_RUN, cli] + args, cwd=self.folder, capture_output=True,
                                      env=env, timeout=60)
                self.assertEqual((done.returncode, done.stdout.decode("utf-8").splitlines()), (0, lines),
                                 done.stderr.decode("utf-8", "replace")[-2000:])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
