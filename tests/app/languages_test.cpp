// The window's three languages natively: which one a start chooses, the
// three tables entry by entry, and lines worded in each.
#include <iconv.h>

#include <string>
#include <vector>

#include "app/texts.h"
#include "app/window_language.h"
#include "app/window_lines.h"
#include "gtest/gtest.h"

namespace {

// Feeds ChooseWindowLanguage fixed tables of inputs, then compares the text tables with one
// another and with what iconv can convert, and last words whole lines in each language. AllTexts
// gathers a language's strings, and Converts or IsPlainAscii judges them, so a character outside
// the script fails with its text printed. The language set by SetWindowLanguage is shared by the
// whole process: the line tests set it before they word anything and leave it at Simplified
// Chinese. This array is indexed by TextLanguage and must keep that order.
const char* const LANGUAGE_NAMES[TEXT_LANGUAGE_COUNT] = {"Simplified", "Traditional", "English"};

// One start of the program and the language it must get. An empty setting or argument means that
// none was given, and the next source decides: argument first, then setting, then uiLanguage.
struct Choice {
  unsigned short uiLanguage;
  unsigned codePage;
  const char* setting;
  const char* argument;
  TextLanguage chosen;
};

// Two steps show in the rows: a source names a language, then the code page must be able to show
// it, or the result is English. With {0x0404, 950, "zh-Hans", ""} the setting picks Simplified,
// Big5 cannot show it, and the answer is ENGLISH; it does not fall back to the Traditional of the
// interface. An unknown name is passed over instead: "bogus" as argument leaves the choice to the
// setting "zh-Hant".
const Choice CHOICES[] = {
    // The user interface language alone.
    {0x0804, 936, "", "", SIMPLIFIED_CHINESE},    // zh-CN
    {0x1004, 936, "", "", SIMPLIFIED_CHINESE},    // zh-SG
    {0x0004, 936, "", "", SIMPLIFIED_CHINESE},    // zh-Hans
    {0x0404, 950, "", "", TRADITIONAL_CHINESE},   // zh-TW
    {0x0C04, 950, "", "", TRADITIONAL_CHINESE},   // zh-HK
    {0x1404, 950, "", "", TRADITIONAL_CHINESE},   // zh-MO
    {0x7C04, 950, "", "", TRADITIONAL_CHINESE},   // zh-Hant
    {0x0409, 1252, "", "", ENGLISH},              // en-US
    {0x0407, 1252, "", "", ENGLISH},              // de-DE
    {0x0411, 932, "", "", ENGLISH},               // ja-JP
    {0x0804, 65001, "", "", SIMPLIFIED_CHINESE},  // the UTF-8 code page shows everything
    {0x0404, 65001, "", "", TRADITIONAL_CHINESE},
    {0x0804, 54936, "", "", SIMPLIFIED_CHINESE},
    {0x0404, 936, "", "", TRADITIONAL_CHINESE},   // GBK has the Traditional characters
    // Chinese on a code page without its characters: English.
    {0x0804, 1252, "", "", ENGLISH},
    {0x0404, 1252, "", "", ENGLISH},
    {0x0C04, 437, "", "", ENGLISH},
    {0x0804, 950, "", "", ENGLISH},               // Big5 lacks Simplified characters
    {0x0804, 932, "", "", ENGLISH},
    // The setting over the user interface language, a name it does not know ignored.
    {0x0804, 936, "zh-Hant", "", TRADITIONAL_CHINESE},
    {0x0804, 936, "en", "", ENGLISH},
    {0x0409, 65001, "zh-Hans", "", SIMPLIFIED_CHINESE},
    {0x0409, 936, "ZH-HANT", "", TRADITIONAL_CHINESE},
    {0x0804, 936, "fr", "", SIMPLIFIED_CHINESE},
    {0x0804, 936, "zh", "", SIMPLIFIED_CHINESE},
    {0x0404, 950, "zh-Hans", "", ENGLISH},        // still not in Big5
    // The argument over both.
    {0x0804, 936, "zh-Hant", "en", ENGLISH},
    {0x0409, 936, "en", "zh-Hans", SIMPLIFIED_CHINESE},
    {0x0409, 1252, "", "zh-Hant", ENGLISH},
    {0x0404, 950, "en", "zh-Hant", TRADITIONAL_CHINESE},
    {0x0804, 936, "zh-Hant", "bogus", TRADITIONAL_CHINESE},
    {0x0409, 1252, "", "en", ENGLISH},
};

TEST(WindowLanguage, IsChosenFromTheInterfaceTheSettingAndTheArgument) {
  for (const Choice& c : CHOICES)
    EXPECT_EQ(ChooseWindowLanguage(c.uiLanguage, c.codePage, c.setting, c.argument), c.chosen)
        << std::hex << c.uiLanguage << std::dec << " on " << c.codePage << ", setting \"" << c.setting
        << "\", argument \"" << c.argument << "\"";
}

TEST(WindowLanguage, ThePolicyWinsOverTheArgumentAndTheSetting) {
  // The interface language stays 0x0804 throughout, so a Traditional or English result comes from
  // one of the three names or from the code page. The policy stands first here but is the last
  // argument of the call below.
  struct {
    const char *policy, *setting, *argument;
    unsigned codePage;
    TextLanguage chosen;
  } const cases[] = {
      {"en", "", "", 936, ENGLISH},
      {"en", "zh-Hant", "zh-Hans", 936, ENGLISH},
      {"zh-Hant", "en", "en", 936, TRADITIONAL_CHINESE},
      {"zh-Hans", "zh-Hant", "en", 65001, SIMPLIFIED_CHINESE},
      {"zh-Hans", "", "", 950, ENGLISH},  // not in Big5, whoever asks
      {"zh-Hant", "", "zh-Hans", 1252, ENGLISH},
      {"", "zh-Hant", "en", 936, ENGLISH},  // not set: the argument's
      {"", "zh-Hant", "", 936, TRADITIONAL_CHINESE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseWindowLanguage(0x0804, c.codePage, c.setting, c.argument, c.policy), c.chosen)
        << "policy \"" << c.policy << "\", setting \"" << c.setting << "\", argument \"" << c.argument << "\" on "
        << c.codePage;
}

// Whether the UTF-8 text converts to the code page without a loss.
bool Converts(const std::string& text, const char* codePage) {
  iconv_t cd = iconv_open(codePage, "UTF-8");
  // A code page that iconv does not know counts as a failed conversion, so a text expected to
  // convert fails its test instead of passing unchecked.
  if (cd == (iconv_t)-1) return false;
  // iconv takes a pointer to non-const input and moves it along, hence the copy.
  std::string in = text;
  // Four bytes for each input byte is ample: a character takes at least one byte in UTF-8 and at
  // most four in the code pages used here. Too small a buffer would make iconv return -1 and look
  // like a character that cannot be converted.
  std::vector<char> out(in.size() * 4 + 4);
  char* from = &in[0];
  char* to = out.data();
  size_t fromLeft = in.size(), toLeft = out.size();
  size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
  iconv_close(cd);
  return done != (size_t)-1 && fromLeft == 0;
}

bool IsPlainAscii(const std::string& text) {
  // The casts matter where char is signed: a UTF-8 byte such as 0xE7 would be negative there and
  // pass as below 0x80. CR and LF are let through because some texts hold line ends.
  for (char c : text)
    if ((unsigned char)c >= 0x80 || ((unsigned char)c < 0x20 && c != '\r' && c != '\n')) return false;
  return true;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  // Matches do not overlap, as the search goes on behind each one. The string sought must not be
  // empty, or the position would never advance.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// The access key's letter, 0 for none.
char AccessKey(const std::string& text) {
  size_t at = text.find('&');
  // Only the first '&' counts: "Open(&O)" gives 'O', and an '&' at the very end gives 0.
  return at == std::string::npos || at + 1 >= text.size() ? 0 : text[at + 1];
}

// Every text of a table: its texts, states and kinds, and the file layer's.
std::vector<std::string> AllTexts(TextLanguage language) {
  const WindowTexts& table = WindowTextsOf(language);
  std::vector<std::string> texts;
  for (const char* text : table.texts) texts.push_back(text ? text : "(null)");
  for (const char* state : table.states) texts.push_back(state ? state : "(null)");
  for (const char* kind : table.kinds) texts.push_back(kind ? kind : "(null)");
  for (int cause = FE_OK; cause < FE_CAUSE_COUNT; ++cause)
    texts.push_back(FileErrorTextIn(language, (FileError)cause));
  texts.push_back(table.fontFace);
  return texts;
}

TEST(WindowTexts, TheThreeTablesHaveTheSameEntriesPlaceholdersAndAccessKeys) {
  const WindowTexts& simplified = WindowTextsOf(SIMPLIFIED_CHINESE);
  // Simplified Chinese is the reference, so the loop starts at the language after it.
  for (int language = TRADITIONAL_CHINESE; language < TEXT_LANGUAGE_COUNT; ++language) {
    const WindowTexts& table = WindowTextsOf((TextLanguage)language);
    SCOPED_TRACE(LANGUAGE_NAMES[language]);
    for (int i = 0; i < WINDOW_TEXT_COUNT; ++i) {
      // These must be ASSERTs, since the strings built below need non-null pointers. A failure
      // ends the whole test, so later entries and languages are not compared.
      ASSERT_NE(simplified.texts[i], nullptr) << "entry " << i;
      ASSERT_NE(table.texts[i], nullptr) << "entry " << i << " missing";
      std::string mine = table.texts[i], first = simplified.texts[i];
      EXPECT_FALSE(mine.empty()) << "entry " << i;
      // Callers pass the same values whatever the language, so each translation needs as many %s
      // as the reference. Only the number is compared here, not what each one stands for.
      EXPECT_EQ(Count(mine, "%s"), Count(first, "%s")) << mine;
      EXPECT_EQ(Count(mine, "&"), Count(first, "&")) << mine;
      EXPECT_EQ(AccessKey(mine), AccessKey(first)) << mine;
      EXPECT_EQ(Count(mine, "\r\n"), Count(first, "\r\n")) << mine;
    }
    for (int s = 0; s < RS_STATE_COUNT; ++s) EXPECT_NE(table.states[s], nullptr);
    for (int k = 0; k < DriveKindCount; ++k) {
      ASSERT_NE(table.kinds[k], nullptr);
      // The kind's name must be empty for UnknownDrive and for no other kind; both sides are truth
      // values, so either mismatch fails.
      EXPECT_EQ(*table.kinds[k] == '\0', k == UnknownDrive) << table.kinds[k];
    }
  }
}

TEST(WindowTexts, EachLanguageIsWrittenInItsScript) {
  for (const std::string& text : AllTexts(SIMPLIFIED_CHINESE)) EXPECT_TRUE(Converts(text, "GBK")) << text;
  // Big5 has no Simplified-only characters (磁盘, 刷新 and the like).
  for (const std::string& text : AllTexts(TRADITIONAL_CHINESE)) EXPECT_TRUE(Converts(text, "CP950")) << text;
  for (const std::string& text : AllTexts(ENGLISH)) EXPECT_TRUE(IsPlainAscii(text)) << text;
  const WindowTexts& traditional = WindowTextsOf(TRADITIONAL_CHINESE);
  // Conversion proves only that the characters exist in Big5, not that the wording is the
  // Traditional one, so two entries are compared literally.
  EXPECT_STREQ(traditional.texts[WT_LABEL7_CAPTION], "重新整理");
  EXPECT_STREQ(traditional.kinds[RemovableDrive], "卸除式磁碟");
}

// What ShowsInCodePage claims, every text of the language bears out.
TEST(WindowTexts, ShowInEveryCodePageTheChoiceTakesThemTo) {
  // Each page is given twice: the number that ShowsInCodePage takes and the name that iconv knows
  // it by.
  const struct {
    unsigned codePage;
    const char* name;
  } pages[] = {{936, "CP936"}, {950, "CP950"}, {54936, "GB18030"}, {65001, "UTF-8"}, {1252, "CP1252"},
               {437, "CP437"}, {932, "CP932"}};
  for (int language = SIMPLIFIED_CHINESE; language < TEXT_LANGUAGE_COUNT; ++language)
    for (const auto& page : pages) {
      // Only a claimed page is tested, so a wrong refusal would go unnoticed in this loop. The two
      // checks after it cover one refusal, Simplified Chinese in Big5, from both sides.
      if (!ShowsInCodePage((TextLanguage)language, page.codePage)) continue;
      for (const std::string& text : AllTexts((TextLanguage)language))
        EXPECT_TRUE(Converts(text, page.name)) << LANGUAGE_NAMES[language] << " in " << page.name << ": " << text;
    }
  EXPECT_FALSE(ShowsInCodePage(SIMPLIFIED_CHINESE, 950));
  EXPECT_FALSE(Converts(WindowTextsOf(SIMPLIFIED_CHINESE).texts[WT_LABEL4_CAPTION], "CP950"));
}

// The expected strings differ in their ends: immunized, removed and failure are log lines closed
// by CR LF, while state, kind and caught have no line end.
struct Worded {
  TextLanguage language;
  std::string immunized, removed, state, kind, failure, caught;
};

const Worded LINES[] = {
    {SIMPLIFIED_CHINESE, "e盘免疫成功！\r\n", "e盘已解除免疫\r\n", "部分免疫", "e: 可移动磁盘 部分免疫", "设备不可用\r\n",
     "警告：e盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒"},
    {TRADITIONAL_CHINESE, "磁碟 e: 免疫成功！\r\n", "磁碟 e: 已解除免疫\r\n", "部分免疫", "e: 卸除式磁碟 部分免疫",
     "裝置無法使用\r\n", "警告：磁碟 e: 剛被改成捷徑病毒的樣子，這台電腦可能已感染病毒"},
    {ENGLISH, "Drive e: immunized!\r\n", "Drive e: immunity removed\r\n", "partly immunized",
     "e: Removable Disk partly immunized", "device unavailable\r\n",
     "Warning: drive e: was just turned into the shortcut worm's pattern, this computer may be infected"},
};

TEST(WindowLines, AreWordedInTheWindowsLanguage) {
  for (const Worded& w : LINES) {
    // Must come before any wording, as the functions below take no language and DriveStateText is
    // also called to fill the DriveInfo.
    SetWindowLanguage(w.language);
    SCOPED_TRACE(LANGUAGE_NAMES[w.language]);
    EXPECT_EQ(WindowLanguage(), w.language);
    EXPECT_EQ(ImmunizedLine("e"), w.immunized);
    EXPECT_EQ(RemoveImmunityLine("e", RemoveOutcome{RR_REMOVED, FE_OK}), w.removed);
    // A failure is worded by its cause alone, without the drive's letter.
    EXPECT_EQ(RemoveImmunityLine("e", RemoveOutcome{RR_FAILED, FE_NOT_READY}), w.failure);
    EXPECT_STREQ(DriveStateText(RS_PARTIAL), w.state.c_str());
    // The capital 'E' comes out as "e:", and the empty label leaves nothing between the letter and
    // the kind.
    EXPECT_EQ(DriveEntryText(DriveInfo{'E', "", RemovableDrive, DriveStateText(RS_PARTIAL)}), w.kind);
    EXPECT_EQ(WormCaughtWarning("e"), w.caught);
  }
  // The EXPECTs above do not stop the test, so this is reached after a mismatch too and the next
  // test does not inherit English.
  SetWindowLanguage(SIMPLIFIED_CHINESE);
}

TEST(WindowLines, FillEachPlaceholderInOrder) {
  SetWindowLanguage(ENGLISH);
  RepairOutcome outcome = {};
  outcome.result = RP_REPAIRED;
  // The line reports how many names each list holds, not the names: two here and one below give
  // "2" and "1", after the drive's letter.
  outcome.shownAgain = {"a", "b"};
  outcome.deleted = {"a.lnk"};
  EXPECT_EQ(RepairLines("k", outcome), "Drive k: repaired, hidden entries shown again: 2, shortcuts deleted: 1\r\n");
  SetWindowLanguage(SIMPLIFIED_CHINESE);
  EXPECT_EQ(RepairLines("k", outcome), "k盘已修复：恢复 2 个隐藏项，删除 1 个快捷方式\r\n");
  EXPECT_EQ(LogLine(WT_DRIVE_ARRIVED, {"e"}), "已插入磁盘 e:\r\n");
}

}  // namespace
