#!/usr/bin/env python3
"""End-to-end tests of Quellibor.exe in its three languages under Wine: the
real program started under the zh_TW and en_US locales, and under zh_CN
with the setting Language and the argument /lang; its caption, controls,
drive entries, About box and the lines of an immunize, an undo and a
plugged stick read from outside, in the words and script of the language.
(Labels and menus have no texts that another process can read: the
in-process test reads those, tests/app/form1_languages_test.cpp.)
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_auto import SETTINGS_KEY, reg  # noqa: E402
from e2e_drives import DriveListTest, plug  # noqa: E402
from e2e_quellibor import Quellibor, display_env, save_screenshot, wait_for, xdotool  # noqa: E402


# What each language shows, s: being a mapped folder (a fixed disk) and e: a slot.
LANGUAGES = {
    "zh-Hans": {
        "caption": "Vorlantix 2012【Xyr一键系列】", "check": "强制免疫", "button": "一键免疫(&Z)",
        "start": "磁盘已获取...\r\n", "s": "s: 本地磁盘 未免疫", "s immunized": "s: 本地磁盘 已免疫",
        "immunized": "s盘免疫成功！\r\n", "removed": "s盘已解除免疫\r\n", "arrived": "已插入磁盘 e:\r\n",
        "about": ("关于", "软件名称：Quellibor\r\n软件版本：V1.0正式版\r\n软件作者：Xyr\r\n官方网站：http://xyr.test/"),
        "script": "gbk",
    },
    "zh-Hant": {
        "caption": "Vorlantix 2012【Xyr一鍵系列】", "check": "強制免疫", "button": "一鍵免疫(&Z)",
        "start": "磁碟已取得...\r\n", "s": "s: 本機磁碟 未免疫", "s immunized": "s: 本機磁碟 已免疫",
        "immunized": "磁碟 s: 免疫成功！\r\n", "removed": "磁碟 s: 已解除免疫\r\n", "arrived": "已插入磁碟 e:\r\n",
        "about": ("關於", "軟體名稱：Quellibor\r\n軟體版本：V1.0正式版\r\n軟體作者：Xyr\r\n官方網站：http://xyr.test/"),
        "script": "cp950",
    },
    "en": {
        "caption": "Vorlantix 2012 [Xyr One-Click Series]", "check": "Force", "button": "Immunize (&Z)",
        "start": "Drives read...\r\n", "s": "s: Local Disk not immunized", "s immunized": "s: Local Disk immunized",
        "immunized": "Drive s: immunized!\r\n", "removed": "Drive s: immunity removed\r\n",
        "arrived": "Drive e: plugged in\r\n",
        "about": ("About", "Name: Quellibor\r\nVersion: V1.0 release\r\nAuthor: Xyr\r\nWeb site: http://xyr.test/"),
        "script": "ascii",
    },
}


class LanguageTests(DriveListTest):
    def start_in(self, locale, args=(), setting=None):
        reg("delete", SETTINGS_KEY, "/v", "Language", "/f")
        self.addCleanup(reg, "delete", SETTINGS_KEY, "/v", "Language", "/f")
        if setting:
            self.assertEqual(reg("add", SETTINGS_KEY, "/v", "Language", "/t", "REG_SZ", "/d", setting, "/f").returncode, 0)
        self.app = Quellibor("s", env=dict(display_env(), QUELLIBOR_LOCALE=locale), args=args)
        self.addCleanup(self.app.close)

    def assert_in_script(self, text, script):
        self.assertNotIn("?", text)
        text.encode(script)  # raises for a character outside the language's script

    def check_window_in(self, language, screenshot):
        words = LANGUAGES[language]
        state = self.app.read()
        self.assertEqual(state["form"]["text"], words["caption"])
        self.assertEqual(self.app.control("Check1")["text"], words["check"])
        self.assertEqual(self.app.control("Command1")["text"], words["button"])
        self.assertEqual(self.app.log_text(), words["start"])
        self.assertEqual(self.entry_of("s"), words["s"])
        for entry in self.drive1()["entries"]:
            self.assert_in_script(entry, words["script"])

        # An immunize by the access key, an undo from the list's menu, a stick plugged in.
        self.point_at_form()
        xdotool("key", "alt+z")
        log = words["start"] + words["immunized"]
        self.wait_log(log)
        self.wait_current(words["s immunized"])
        self.undo_by_keyboard()
        log += words["removed"]
        self.wait_log(log)
        plug("e")
        self.device("arrive", "e")
        log += words["arrived"]
        self.wait_log(log)
        self.assert_in_script(self.app.log_text(), words["script"])
        save_screenshot(self.app.read()["form"]["client"], screenshot)

        # The About box.
        self.app.click_at(self.app.label_point("Label6"))
        boxes = wait_for(lambda: self.app.read()["boxes"], timeout=5)
        self.assertEqual(len(boxes), 1)
        statics = [c["text"] for c in boxes[0]["children"] if c["class"].lower() == "static" and c["text"]]
        self.assertEqual((boxes[0]["text"], statics), (words["about"][0], [words["about"][1]]))
        xdotool("key", "Return")
        wait_for(lambda: not self.app.read()["boxes"], timeout=5)

    def test_traditional_chinese_under_zh_tw(self):
        self.start_in("zh_TW.UTF-8")
        self.check_window_in("zh-Hant", "language-zh_TW.png")

    def test_english_under_en_us(self):
        self.start_in("en_US.UTF-8")
        self.check_window_in("en", "language-en_US.png")

    def test_the_argument_chooses_another_language(self):
        self.start_in("zh_CN.UTF-8", args=["/lang", "zh-Hant"])
        self.check_window_in("zh-Hant", "language-lang-zh-Hant.png")

    def test_the_setting_chooses_another_and_the_argument_wins_over_it(self):
        self.start_in("zh_CN.UTF-8", setting="en")
        self.check_window_in("en", "language-setting-en.png")
        self.app.close()
        self.start_in("zh_CN.UTF-8", args=["/LANG", "zh-Hans"], setting="en")
        self.check_window_in("zh-Hans", "language-lang-over-setting.png")


if __name__ == "__main__":
    unittest.main()
