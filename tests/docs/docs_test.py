#!/usr/bin/env python3
"""The front page and the guides hold together: every relative link and
anchor of README.md and docs/ leads to a file and a heading that are there,
and the two commands of the front page's first screen are the run and test
scripts, each setting up what it needs by one command.

    docs_test.py [SOURCE_ROOT]
"""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]) else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
FIRST_SCREEN = 50  # lines of README.md that a reader sees before scrolling
RUN_COMMAND = "bash scripts/run.sh"
TEST_COMMAND = "bash scripts/test.sh"

FENCE = re.compile(r"^(```|~~~)")
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
HTML_ANCHOR = re.compile(r"<a\s+(?:id|name)=\"([^\"]+)\"")


def slug(heading):
    """The anchor GitHub gives a heading: lower case, inline markup and
    punctuation left out (letters of any script, digits, _ and - stay),
    spaces made hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link's text
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = "".join(c for c in text if c.isalnum() or c in "_- ")
    return text.replace(" ", "-")


def prose_lines(text):
    """The lines outside fenced code blocks, with inline code blanked."""
    lines, fenced = [], False
    for line in text.splitlines():
        if FENCE.match(line.lstrip()):
            fenced = not fenced
            lines.append("")
            continue
        lines.append("" if fenced else re.sub(r"`[^`]*`", "``", line))
    return lines


def anchors_of(path):
    seen, anchors = {}, set()
    with open(path, encoding="utf-8") as f:
        lines = prose_lines(f.read())
    for line in lines:
        anchors.update(HTML_ANCHOR.findall(line))
        m = HEADING.match(line)
        if not m:
            continue
        base = slug(m.group(2))
        n = seen.get(base, 0)
        seen[base] = n + 1
        anchors.add(base if n == 0 else "%s-%d" % (base, n))
    return anchors


def markdown_files(root):
    files = [os.path.join(root, "README.md")]
    for folder, _, names in os.walk(os.path.join(root, "docs")):
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".md")]
    return files


def broken_links(path):
    """(line number, target, why) for each relative link of the file that
    leads nowhere."""
    broken = []
    with open(path, encoding="utf-8") as f:
        lines = prose_lines(f.read())
    anchor_cache = {}
    for number, line in enumerate(lines, 1):
        for target in LINK.findall(line):
            if re.match(r"[a-z][a-z0-9+.-]*:", target, re.I):
                continue  # http:, https:, mailto:
            file_part, _, anchor = target.partition("#")
            where = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if not os.path.exists(where):
                broken.append((number, target, "no such file"))
                continue
            if anchor:
                if not where.endswith(".md"):
                    broken.append((number, target, "an anchor in a file that is no Markdown"))
                    continue
                if where not in anchor_cache:
                    anchor_cache[where] = anchors_of(where)
                if anchor not in anchor_cache[where]:
                    broken.append((number, target, "no such heading"))
    return broken


def code_lines(path, limit=None):
    """The commands of the file's code: fenced blocks and indented blocks."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()[:limit]
    out, fenced = [], False
    for line in lines:
        if FENCE.match(line.lstrip()):
            fenced = not fenced
        elif fenced or line.startswith("    "):
            out.append(line.strip())
    return out


def read(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        return f.read()


class SlugTests(unittest.TestCase):
    def test_headings_give_the_anchors_that_github_gives(self):
        cases = [
            ("Repairing a stick after the shortcut worm", "repairing-a-stick-after-the-shortcut-worm"),
            ("From Explorer's drive menu", "from-explorers-drive-menu"),
            ("High DPI", "high-dpi"),
            ("`quellibor watch` as a service", "quellibor-watch-as-a-service"),
            ("Try it under Wine (Debian 12)", "try-it-under-wine-debian-12"),
            ("自动保护", "自动保护"),
            ("修复：快捷方式病毒之后", "修复快捷方式病毒之后"),
            ("Signing and checking a release", "signing-and-checking-a-release"),
        ]
        for heading, anchor in cases:
            self.assertEqual(slug(heading), anchor, heading)

    def test_a_second_heading_of_the_same_words_gets_a_number(self):
        with tempfile.TemporaryDirectory() as folder:
            page = os.path.join(folder, "page.md")
            with open(page, "w", encoding="utf-8") as f:
                f.write("# Tests\n\n## Tests\n\n```\n# not a heading\n```\n")
            self.assertEqual(anchors_of(page), {"tests", "tests-1"})


class CheckerTests(unittest.TestCase):
    """The checker itself finds what is broken and lets the rest be."""

    def test_broken_files_and_anchors_are_found_and_code_is_left_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "other.md"), "w", encoding="utf-8") as f:
                f.write("# Some heading\n")
            open(os.path.join(folder, "picture.png"), "wb").close()
            page = os.path.join(folder, "page.md")
            with open(page, "w", encoding="utf-8") as f:
                f.write("# Top\n"
                        "[fine](other.md#some-heading) [fine](#top) ![fine](picture.png) [web](https://x.test/)\n"
                        "[gone](missing.md) [no heading](other.md#nowhere) [here](#bottom)\n"
                        "`[in code](missing.md)`\n"
                        "```\n[in a block](missing.md)\n```\n")
            self.assertEqual(broken_links(page), [(3, "missing.md", "no such file"),
                                                  (3, "other.md#nowhere", "no such heading"),
                                                  (3, "#bottom", "no such heading")])


class DocsTests(unittest.TestCase):
    def test_every_relative_link_and_anchor_resolves(self):
        files = markdown_files(ROOT)
        self.assertGreater(len(files), 1, "no guides in docs/")
        problems = ["%s:%d: %s (%s)" % (os.path.relpath(path, ROOT), number, target, why)
                    for path in files for number, target, why in broken_links(path)]
        self.assertEqual(problems, [])

    def test_the_first_screen_gives_the_run_and_the_test_command(self):
        first = code_lines(os.path.join(ROOT, "README.md"), FIRST_SCREEN)
        self.assertIn(RUN_COMMAND, first)
        self.assertIn(TEST_COMMAND, first)

    def test_each_command_sets_up_what_it_needs_then_builds(self):
        # The run command sets up only what building and running need, the
        # test command all the rest too; both build before they go on.
        for command, setup in ((RUN_COMMAND, "bash scripts/setup.sh run"), (TEST_COMMAND, "bash scripts/setup.sh")):
            script = read(command.split()[1])
            lines = [line.split("#")[0].strip() for line in script.splitlines()]
            setups = [line for line in lines if "scripts/setup.sh" in line]
            self.assertEqual(len(setups), 1, command)
            self.assertEqual(setups[0].split("||")[0].strip(), setup, command)
            self.assertTrue(any(line.startswith("cmake --build") for line in lines), command)

    def test_every_script_the_guides_name_is_there(self):
        for path in markdown_files(ROOT):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for script in set(re.findall(r"\bbash ((?:scripts|bench|tests)/[\w/.-]+\.sh)", text)):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, script)),
                                "%s names %s" % (os.path.relpath(path, ROOT), script))

    def test_the_sandbox_commands_the_guides_show_are_the_scripts_own(self):
        script = read("scripts/sandbox.sh")
        handled = set(re.findall(r"^  ([a-z|-]+)\)", script, re.M))
        handled = {word for words in handled for word in words.split("|")}
        shown = set()
        for path in markdown_files(ROOT):
            with open(path, encoding="utf-8") as f:
                shown.update(re.findall(r"bash scripts/sandbox\.sh ([a-z-]+)", f.read()))
        self.assertTrue(shown, "no guide shows the sandbox's commands")
        self.assertEqual(shown - handled, set())


if __name__ == "__main__":
    unittest.main()
