#!/usr/bin/env python3
"""The shortcut worm caught at work, under Wine: a clean stick is plugged in
(its folder made in a removable slot, the system's notice sent from another
process), then rewritten the worm's way by the repair tests' fixture maker,
run as a process of its own while the stick is watched, by the window
(Quellibor.exe, its log read with the probe) and by quellibor-cli.exe watch
(its lines read from a pipe); and a stick made infected before it is
plugged in, told on arrival. What must not raise the alarm is shown by a
witness: a stick infected after every other change was made, whose alarm
comes after the watch has inspected those changes (they settle, and their
inspections of a few milliseconds end, while the witness is still being
plugged in and watched, well over a second before its own changes settle). The watched handles are seen from
outside with watch_probe, which also sends the notices of a handle. A
stick made to stall the tool (shortcuts naming thousands of folders) holds
up no other stick's alarm, a root that never stops changing is still
inspected, and the watch's end is seen in-process by watch_end.

Environment (set by CTest): as e2e_quellibor.py, plus WORM_STICK_EXE,
QUELLIBOR_CLI_EXE, WATCH_PROBE_EXE, DEVICE_NOTICE_EXE and WATCH_END_EXE.
"""
import json
import os
import select
import signal
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "e2e"))
sys.path.insert(0, os.path.join(TESTS, "cli"))
sys.path.insert(0, os.path.join(TESTS, "repair"))
import e2e_quellibor as e2e  # noqa: E402
from cli_fixtures import wine_env  # noqa: E402
from e2e_repair import ANDROID_PAYLOADS, DECOYS, PAYLOADS, REPAIRED, SHOWN, dos_marks  # noqa: E402
from e2e_auto import SETTINGS_KEY, TTS_BALLOON, balloon_lines, clear_settings, reg  # noqa: E402
from e2e_drives import empty_slot as pull, slot  # noqa: E402

WORM_STICK_EXE = os.environ.get("WORM_STICK_EXE", "")
CLI_EXE = os.environ.get("QUELLIBOR_CLI_EXE", "")
WATCH_PROBE_EXE = os.environ.get("WATCH_PROBE_EXE", "")
DEVICE_NOTICE_EXE = os.environ.get("DEVICE_NOTICE_EXE", "")
WATCH_END_EXE = os.environ.get("WATCH_END_EXE", "")
LETTERS = "efg"  # removable slots of the session
HIDDEN = [name for name in SHOWN if name != "helper.exe"]  # helper.exe is hidden, not system
CMD = "C:\\windows\\system32\\cmd.exe"
WSCRIPT = "C:\\windows\\system32\\wscript.exe"
LINE_WAIT = 30  # seconds for an expected line; none is ever waited for in vain


def plug(letter, files=("plan.txt", "doc.txt"), folders=("Vacation",)):
    """A clean stick: a few visible files and folders, none of the fixture's names."""
    pull(letter)
    os.makedirs(slot(letter))
    for name in files:
        with open(os.path.join(slot(letter), name), "w") as f:
            f.write("the owner's " + name + "\r\n")
    for name in folders:
        os.makedirs(os.path.join(slot(letter), name))


def worm(*args):
    """The fixture maker in a Wine process of its own: make, link or hide."""
    done = e2e.run([e2e.WINE_RUN, WORM_STICK_EXE] + list(args), capture_output=True)
    if done.returncode != 0:
        raise AssertionError("worm_stick %s failed: %r" % (" ".join(args), done.stdout))


def infect(letter):
    worm("make", letter + ":")


def rewrite_again(letter):
    """The worm at it once more on an infected stick: one more entry hidden, one more decoy."""
    worm("hide", letter + ":\\plan.txt")
    worm("link", letter + ":\\plan.txt.lnk", WSCRIPT, "x.vbs plan.txt")


def hide_without_decoys(letter):
    """Hidden and system entries, shortcuts beside them that start no script and no hidden file."""
    worm("hide", letter + ":\\plan.txt")
    worm("hide", letter + ":\\Vacation")
    worm("link", letter + ":\\Vacation.lnk", letter + ":\\doc.txt")
    worm("link", letter + ":\\doc.lnk", letter + ":\\doc.txt")


def stall(letter, shortcuts=32, folders=6000):
    """Shortcuts that start cmd.exe on files in 6,000 folders each, none of which exists."""
    worm("stall", letter + ":", str(shortcuts), str(folders))


class Toucher:
    """Writes a file in a stick's slot every interval seconds, from the Linux side, until stopped."""

    def __init__(self, letter, interval=0.4):
        self.path = os.path.join(slot(letter), "busy.log")
        self.interval = interval
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        count = 0
        while not self.done.wait(self.interval):
            count += 1
            with open(self.path, "a") as f:
                f.write("write %d\r\n" % count)

    def stop(self):
        self.done.set()
        self.thread.join()


def window_alarm(letter, payloads=PAYLOADS):
    return ("警告：%s盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒\r\n" % letter +
            "".join("可疑文件：%s:\\%s\r\n" % (letter, name) for name in payloads))


def window_arrival(letter):
    return ("警告：%s盘插入时已带有快捷方式病毒\r\n" % letter +
            "".join("可疑文件：%s:\\%s\r\n" % (letter, name) for name in PAYLOADS))


def window_repaired(letter):
    return REPAIRED.replace("k盘", letter + "盘").replace("k:\\", letter + ":\\")


def on(letter, names):
    return ["%s:\\%s" % (letter.upper(), name) for name in names]


def cli_alarm(letter):
    """The JSON object of watch's alarm, in Chinese."""
    return {"target": letter.upper() + ":", "action": "watch", "result": "infected-here",
            "message": "警告：刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒；可疑文件：" +
                       ", ".join(on(letter, PAYLOADS)),
            "hidden": on(letter, HIDDEN), "decoys": on(letter, DECOYS), "payloads": on(letter, PAYLOADS)}


def cli_arrival(letter):
    """The JSON object of watch's line for a stick infected elsewhere, in Chinese."""
    return dict(cli_alarm(letter), result="infected-on-arrival",
                message="警告：插入时已带有快捷方式病毒；可疑文件：" + ", ".join(on(letter, PAYLOADS)))


class RootHandles:
    """The handles that a program's watch holds on a stick's root, by watch_probe."""

    def watch_probe(self, *args):
        done = e2e.run([e2e.WINE_RUN, WATCH_PROBE_EXE] + [str(a) for a in args], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout.decode())

    def root_handles(self, letter, root_id=None):
        """The program's open handles on the root (root_id: of a stick pulled since), and its id."""
        seen = self.watch_probe("handles", self.run_name, letter)
        root_id = root_id or seen["root"]
        self.assertTrue(root_id, "the root of %s: cannot be opened" % letter)
        return [d["handle"] for d in seen["dirs"] if d["id"] == root_id], root_id

    def wait_watched(self, letter):
        """The one handle of the watch on the root, once it is open."""
        handles = e2e.wait_for(lambda: self.root_handles(letter)[0], timeout=LINE_WAIT)
        self.assertEqual(len(handles or []), 1, "no handle of the watch on %s:" % letter)
        return handles[0]

    def notice(self, event, handle):
        self.assertEqual(self.watch_probe("notice", self.run_name, event, handle), {"result": 1})


class Sticks(unittest.TestCase):
    def setUp(self):
        for letter in LETTERS:
            pull(letter)
        self.addCleanup(lambda: [pull(letter) for letter in LETTERS])


class WindowTests(Sticks, RootHandles):
    def start(self):
        self.window = e2e.Quellibor()
        self.addCleanup(self.window.close)
        self.run_name = self.window.run_name
        self.log = e2e.LOG_START

    def plug_in(self, letter):
        plug(letter)
        self.arrive(letter)

    def arrive(self, letter):
        self.assertEqual(self.window.probe("device", "arrive", letter).returncode, 0)
        self.expect("已插入磁盘 %s:\r\n" % letter)

    def expect(self, lines):
        self.log += lines
        e2e.wait_for(lambda: self.window.log_text() == self.log, timeout=LINE_WAIT)
        self.assertEqual(self.window.log_text(), self.log)

    def test_a_stick_rewritten_while_plugged_in_raises_the_alarm_once(self):
        self.start()
        self.plug_in("e")
        self.wait_watched("e")
        infect("e")
        self.expect(window_alarm("e"))
        e2e.save_screenshot(self.window.read()["form"]["client"], "worm-caught-log.png")
        # The worm goes on; a witness after it, and still one alarm for e:.
        rewrite_again("e")
        self.plug_in("f")
        self.wait_watched("f")
        infect("f")
        self.expect(window_alarm("f"))

    def test_a_stick_rewritten_with_a_decoy_that_has_only_an_id_list_raises_the_alarm(self):
        self.start()
        self.plug_in("e")
        self.wait_watched("e")
        worm("make-android", "e:")
        self.expect(window_alarm("e", ANDROID_PAYLOADS))

    def test_with_automatic_immunizing_a_balloon_tells_the_alarm_and_the_repair_follows(self):
        clear_settings()
        self.addCleanup(clear_settings)
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.start()
        plug("e")
        self.assertEqual(self.window.probe("device", "arrive", "e").returncode, 0)
        self.expect("已插入磁盘 e:\r\ne盘免疫成功！\r\n")
        self.wait_watched("e")
        infect("e")
        repaired = REPAIRED.replace("k盘", "e盘").replace("k:\\", "e:\\")
        self.expect(window_alarm("e") + repaired)
        # The repair's balloon, under the warning that it takes the place of.
        warning = window_alarm("e").split("\r\n")[0]
        balloons = e2e.wait_for(lambda: [balloon_lines(t) for t in self.tray()["tips"]
                                         if t["style"] & TTS_BALLOON and t["text"].startswith(warning)],
                                timeout=LINE_WAIT)
        self.assertEqual(balloons, [warning + "\r\n" + repaired.split("\r\n")[0]])
        for decoy in DECOYS:
            self.assertFalse(os.path.exists(os.path.join(slot("e"), decoy)), decoy)

    def test_a_stick_made_to_stall_the_inspection_holds_up_no_alarm_of_another(self):
        self.start()
        plug("f")
        stall("f")
        self.arrive("f")
        self.wait_watched("f")
        self.plug_in("e")
        self.wait_watched("e")
        infect("e")
        self.expect(window_alarm("e"))
        # The stalling stick is watched as well, and its alarm says that it was read in part.
        infect("f")
        self.expect(window_alarm("f") + "f盘只检查了一部分：快捷方式的参数超过 64 个词\r\n")

    def test_a_shortcut_of_thousands_of_path_parts_leaves_the_window_up_and_another_alarm_raised(self):
        self.start()
        plug("f")
        worm("hide", "f:\\Vacation")
        worm("link", "f:\\Vacation.lnk", CMD, "/c start " + "a/" * 15000)
        self.assertEqual(self.window.probe("device", "arrive", "f").returncode, 0)
        self.expect("已插入磁盘 f:\r\n警告：f盘插入时已带有快捷方式病毒\r\n" +
                    "f盘只检查了一部分：快捷方式中的路径超过 32 层\r\n")
        self.wait_watched("f")
        self.plug_in("e")
        self.wait_watched("e")
        infect("e")
        self.expect(window_alarm("e"))

    def tray(self):
        result = self.window.probe("tray")
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout.decode("utf-8"))

    def test_a_stick_infected_elsewhere_is_told_on_arrival_and_hidden_files_without_decoys_are_not(self):
        self.start()
        plug("e")
        infect("e")  # before it is plugged in: elsewhere
        self.assertEqual(self.window.probe("device", "arrive", "e").returncode, 0)
        self.expect("已插入磁盘 e:\r\n" + window_arrival("e"))
        e2e.save_screenshot(self.window.read()["form"]["client"], "worm-on-arrival-log.png")
        self.wait_watched("e")
        rewrite_again("e")  # still infected elsewhere: nothing more
        plug("f")
        hide_without_decoys("f")
        self.arrive("f")
        self.wait_watched("f")
        hide_without_decoys("f")
        self.plug_in("g")  # clean
        self.wait_watched("g")
        infect("g")  # the witness: nothing came before it
        self.expect(window_alarm("g"))

    def test_with_automatic_immunizing_an_infected_stick_is_repaired_on_arrival_and_watched_after(self):
        clear_settings()
        self.addCleanup(clear_settings)
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        plug("e")
        infect("e")
        self.start()  # e: present at start
        self.expect("e盘免疫成功！\r\n" + window_arrival("e") + window_repaired("e"))
        plug("f")
        infect("f")
        self.assertEqual(self.window.probe("device", "arrive", "f").returncode, 0)
        self.expect("已插入磁盘 f:\r\nf盘免疫成功！\r\n" + window_arrival("f") + window_repaired("f"))
        warning = window_arrival("f").split("\r\n")[0]
        balloon = e2e.wait_for(lambda: [balloon_lines(t) for t in self.tray()["tips"]
                                        if t["style"] & TTS_BALLOON and t["text"].startswith(warning)],
                               timeout=LINE_WAIT)
        self.assertEqual(balloon, [warning + "\r\n" + window_repaired("f").split("\r\n")[0]])
        for letter in "ef":
            for decoy in DECOYS:
                self.assertFalse(os.path.exists(os.path.join(slot(letter), decoy)), letter + decoy)
        # Clean from then on: rewritten here, it raises the alarm (a decoy
        # beside one more hidden entry, the script it starts no longer hidden).
        self.wait_watched("e")
        worm("hide", "e:\\readme.txt")
        worm("link", "e:\\readme.txt.lnk", WSCRIPT, "x.vbs readme.txt")
        self.expect(window_alarm("e").split("\r\n")[0] + "\r\n" +
                    "e盘已修复：恢复 1 个隐藏项，删除 1 个快捷方式\r\n")

    def test_pulled_while_watched_the_window_answers_and_holds_no_handle(self):
        self.start()
        self.plug_in("e")
        handle = self.wait_watched("e")
        _, root_id = self.root_handles("e")
        # Safe removal: asked, the handle goes; refused, it comes back and
        # the watch goes on.
        self.notice("query", handle)
        self.assertEqual(self.root_handles("e")[0], [])
        self.notice("failed", handle)
        self.assertEqual(len(self.root_handles("e")[0]), 1)
        infect("e")
        self.expect(window_alarm("e"))
        # Pulled out without asking, while watched.
        pull("e")
        self.assertEqual(self.window.probe("device", "remove", "e").returncode, 0)
        self.expect("已移除磁盘 e:\r\n")
        self.assertEqual(e2e.wait_for(lambda: not self.root_handles("e", root_id)[0], timeout=LINE_WAIT), True)
        self.window.click_at(self.window.label_point("Label7"))
        self.expect(e2e.REFRESHED)


class CliTests(Sticks, RootHandles):
    run_name = "quellibor-cli.exe"

    def start(self, *options):
        # Unbuffered: select() then sees every line that is not read yet.
        self.watch = subprocess.Popen(["wine", CLI_EXE, "watch"] + list(options), stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, env=wine_env(), bufsize=0)
        self.addCleanup(lambda: self.watch.poll() is None and self.watch.kill())
        self.addCleanup(self.watch.stdout.close)
        self.addCleanup(self.watch.stderr.close)

    def line(self):
        ready, _, _ = select.select([self.watch.stdout], [], [], LINE_WAIT)
        self.assertTrue(ready, "no line from watch in %d s" % LINE_WAIT)
        text = self.watch.stdout.readline().decode("utf-8")
        return json.loads(text) if text.startswith("{") else text.rstrip("\r\n")

    def expect_immunized(self, letter):
        line = self.line()
        self.assertEqual((line["target"], line["result"]), (letter.upper() + ":", "immunized"))

    def plug_in(self, letter):
        plug(letter)
        done = subprocess.run(["wine", DEVICE_NOTICE_EXE, "arrive", letter], env=wine_env(), capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.expect_immunized(letter)

    def watch_clean_stick(self, letter):
        """A clean stick plugged in before the watch starts, immunized and watched."""
        plug(letter)
        self.start("--json")
        self.expect_immunized(letter)
        self.wait_watched(letter)

    def stop(self):
        """Ctrl+C: the status, and nothing more printed."""
        self.watch.send_signal(signal.SIGINT)
        status = self.watch.wait(30)
        self.assertEqual(self.watch.stdout.read(), b"")
        return status

    def test_a_stick_rewritten_while_watched_is_told_once_and_watch_ends_with_status_1(self):
        self.watch_clean_stick("e")
        infect("e")
        self.assertEqual(self.line(), cli_alarm("e"))
        rewrite_again("e")
        self.plug_in("f")
        self.wait_watched("f")
        infect("f")
        self.assertEqual(self.line(), cli_alarm("f"))
        self.assertEqual(self.stop(), 1)

    def test_repair_at_once_in_english(self):
        plug("e")
        self.start("--repair", "--lang", "en")
        self.expect_immunized_text("e")
        self.wait_watched("e")
        infect("e")
        payloads = ", ".join(on("e", PAYLOADS))
        self.assertEqual(self.line(), "E: infected while plugged in: this computer may carry the shortcut worm; "
                                      "suspicious files: " + payloads)
        self.expect_repaired_in_english("e")
        # A stick infected elsewhere: told on arrival, repaired at once.
        plug("f")
        infect("f")
        done = subprocess.run(["wine", DEVICE_NOTICE_EXE, "arrive", "f"], env=wine_env(), capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.expect_immunized_text("f")
        payloads = ", ".join(on("f", PAYLOADS))
        self.assertEqual(self.line(), "F: infected when plugged in: the stick came with the shortcut worm; "
                                      "suspicious files: " + payloads)
        self.expect_repaired_in_english("f")
        self.assertEqual(self.stop(), 1)

    def expect_repaired_in_english(self, letter):
        payloads = ", ".join(on(letter, PAYLOADS))
        self.assertEqual(self.line(), "%s: repaired: 6 hidden entries shown again, 3 shortcuts deleted; "
                                      "suspicious files: %s" % (letter.upper(), payloads))
        for decoy in DECOYS:
            self.assertFalse(os.path.lexists(os.path.join(slot(letter), decoy)), decoy)
        for name in SHOWN:
            self.assertEqual(dos_marks(os.path.join(slot(letter), name)), 0, name)

    def expect_immunized_text(self, letter):
        self.assertEqual(self.line(), letter.upper() + ": immunized")

    def test_a_stick_infected_elsewhere_is_told_on_arrival_and_hidden_files_without_decoys_are_not(self):
        plug("e")
        infect("e")
        plug("f")
        hide_without_decoys("f")
        self.start("--json")
        self.expect_immunized("e")
        self.expect_immunized("f")
        self.assertEqual(self.line(), cli_arrival("e"))
        self.wait_watched("e")
        self.wait_watched("f")
        rewrite_again("e")
        hide_without_decoys("f")
        self.plug_in("g")
        self.wait_watched("g")
        infect("g")
        self.assertEqual(self.line(), cli_alarm("g"))
        self.assertEqual(self.stop(), 1)

    def test_a_root_touched_every_400_ms_is_still_inspected(self):
        self.watch_clean_stick("e")
        toucher = Toucher("e")
        self.addCleanup(toucher.stop)
        infect("e")
        self.assertEqual(self.line(), cli_alarm("e"))
        self.assertTrue(toucher.thread.is_alive(), "the root stopped changing before the alarm")
        self.assertEqual(self.stop(), 1)

    def test_a_watch_ended_right_after_its_alarm_ends_at_once(self):
        self.watch_clean_stick("e")
        infect("e")
        self.assertEqual(self.line(), cli_alarm("e"))
        asked = time.monotonic()
        self.assertEqual(self.stop(), 1)
        self.assertLess(time.monotonic() - asked, 10, "the watch took its whole stop wait to end")

    def test_the_watch_stopped_after_its_alarm_leaves_no_thread_and_no_handle(self):
        self.expect_watch_ended_cleanly()

    def test_inspections_whose_wake_ups_are_lost_still_end_and_the_next_one_runs(self):
        """The plugging's inspection ends, the decoy's inspection runs after it and raises the alarm."""
        self.expect_watch_ended_cleanly("lose-wake-ups")

    def expect_watch_ended_cleanly(self, *options):
        plug("e")
        done = e2e.run([e2e.WINE_RUN, WATCH_END_EXE, "e"] + list(options), capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        seen = json.loads(done.stdout.decode())
        self.assertEqual({k: seen[k] for k in ("started", "inspectedAtPlugging", "decoyWritten", "caught",
                                              "stopped", "watchWindowLeft")},
                         {"started": 1, "inspectedAtPlugging": 1, "decoyWritten": 1, "caught": 1, "stopped": 1,
                          "watchWindowLeft": 0}, seen)
        self.assertEqual(seen["threadsAfter"], seen["threadsBefore"], seen)
        self.assertEqual(seen["rootHandles"], [0, 1, 0], "before, while watched, after: %r" % seen)

    def test_a_stick_infected_elsewhere_alone_ends_the_watch_with_status_1(self):
        plug("f")
        self.start("--json")
        self.expect_immunized("f")  # the sticks present are done: e: comes as a plugged one
        plug("e")
        infect("e")
        done = subprocess.run(["wine", DEVICE_NOTICE_EXE, "arrive", "e"], env=wine_env(), capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.expect_immunized("e")
        self.assertEqual(self.line(), cli_arrival("e"))
        self.assertEqual(self.stop(), 1)

    def test_handle_notices_and_a_stick_pulled_while_watched(self):
        plug("e")
        plug("f")
        self.start("--json")
        self.expect_immunized("e")
        self.expect_immunized("f")
        handle = self.wait_watched("e")
        self.notice("query", handle)
        self.assertEqual(self.root_handles("e")[0], [])
        self.notice("failed", handle)
        handles = self.root_handles("e")[0]
        self.assertEqual(len(handles), 1)
        # Removed: forgotten, so the worm's work on it afterwards raises nothing.
        self.notice("complete", handles[0])
        self.assertEqual(self.root_handles("e")[0], [])
        infect("e")
        # f: pulled out while watched, then announced.
        _, f_id = self.root_handles("f")
        pull("f")
        done = subprocess.run(["wine", DEVICE_NOTICE_EXE, "remove", "f"], env=wine_env(), capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(e2e.wait_for(lambda: not self.root_handles("f", f_id)[0], timeout=LINE_WAIT), True)
        self.plug_in("g")
        self.wait_watched("g")
        infect("g")
        self.assertEqual(self.line(), cli_alarm("g"))
        self.assertEqual(self.stop(), 1)


if __name__ == "__main__":
    missing = [name for name, value in (("WORM_STICK_EXE", WORM_STICK_EXE), ("QUELLIBOR_CLI_EXE", CLI_EXE),
                                        ("WATCH_PROBE_EXE", WATCH_PROBE_EXE), ("DEVICE_NOTICE_EXE", DEVICE_NOTICE_EXE),
                                        ("WATCH_END_EXE", WATCH_END_EXE))
               if not value]
    if missing:
        sys.exit(", ".join(missing) + " must be set")
    unittest.main(verbosity=2)
