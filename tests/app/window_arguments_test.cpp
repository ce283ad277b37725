// The window's command line natively: each form of a good and a bad
// argument to what the window does with it.
#include <string>

#include "app/window_arguments.h"
#include "gtest/gtest.h"

namespace {

struct Case {
  const wchar_t* commandLine;
  bool tray;
  WindowCommand command;
  char drive;
};

const Case CASES[] = {
    {L"Quellibor.exe", false, SHOW_WINDOW, 0},
    {L"\"C:\\Program Files\\免疫 工具\\Quellibor.exe\"", false, SHOW_WINDOW, 0},
    {L"Quellibor.exe /tray", true, SHOW_WINDOW, 0},
    {L"Quellibor.exe /TRAY ignored", true, SHOW_WINDOW, 0},
    {L"Quellibor.exe /immunize E:", false, IMMUNIZE_DRIVE, 'e'},
    {L"Quellibor.exe /immunize E:\\", false, IMMUNIZE_DRIVE, 'e'},
    {L"Quellibor.exe /immunize E:/", false, IMMUNIZE_DRIVE, 'e'},
    {L"Quellibor.exe /immunize e", false, IMMUNIZE_DRIVE, 'e'},
    {L"Quellibor.exe /Immunize z:", false, IMMUNIZE_DRIVE, 'z'},
    // As Explorer runs the verb: %1 replaced by the root, in quotes (no escape before the quote).
    {L"\"C:\\Program Files\\免疫 工具\\Quellibor.exe\" /immunize \"E:\\\"", false, IMMUNIZE_DRIVE, 'e'},
    {L"\"C:\\Program Files\\免疫 工具\\Quellibor.exe\" /repair \"K:\\\"", false, REPAIR_DRIVE, 'k'},
    {L"Quellibor.exe\t/REPAIR\tk:", false, REPAIR_DRIVE, 'k'},
    {L"Quellibor.exe /tray /repair K", true, REPAIR_DRIVE, 'k'},
    {L"Quellibor.exe /repair k: extra", false, REPAIR_DRIVE, 'k'},
    // The program's own name is no argument.
    {L"/immunize e:", false, SHOW_WINDOW, 0},
    // Malformed: no drive, not a drive, a path, two letters, two commands.
    {L"Quellibor.exe /immunize", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize \"\"", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize 1:", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize ee", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize E:\\x", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize E:\\\\", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize E;", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize \\\\server\\share", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize /tray", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /immunize Ｅ:", false, MALFORMED_COMMAND, 0},  // a full-width letter
    {L"Quellibor.exe /repair e: /immunize f:", false, MALFORMED_COMMAND, 0},
    {L"Quellibor.exe /repair e: /repair", false, MALFORMED_COMMAND, 0},
};

TEST(WindowArguments, EachFormToItsCommand) {
  for (const Case& c : CASES) {
    WindowArguments parsed = ParseWindowArguments(c.commandLine);
    std::wstring shown(c.commandLine);
    std::string ascii(shown.begin(), shown.end());  // enough to tell the cases apart
    EXPECT_EQ(parsed.tray, c.tray) << ascii;
    EXPECT_EQ(parsed.command, c.command) << ascii;
    EXPECT_EQ(parsed.drive, c.drive) << ascii;
  }
}

// /lang names the window's language; the word after it is taken as it is
// (app/window_language.cpp knows which are languages), beside the others.
TEST(WindowArguments, LangTakesTheWordAfterIt) {
  const struct {
    const wchar_t* commandLine;
    const char* language;
    WindowCommand command;
  } cases[] = {
      {L"Quellibor.exe", "", SHOW_WINDOW},
      {L"Quellibor.exe /lang en", "en", SHOW_WINDOW},
      {L"Quellibor.exe /LANG zh-Hant /immunize e:", "zh-Hant", IMMUNIZE_DRIVE},
      {L"Quellibor.exe /repair k: /lang \"zh-Hans\"", "zh-Hans", REPAIR_DRIVE},
      {L"Quellibor.exe /lang", "", SHOW_WINDOW},
      {L"Quellibor.exe /lang 中文", "", SHOW_WINDOW},
      {L"Quellibor.exe /lang /tray", "/tray", SHOW_WINDOW},  // a word, not a language: ignored later
  };
  for (const auto& c : cases) {
    WindowArguments parsed = ParseWindowArguments(c.commandLine);
    EXPECT_EQ(parsed.language, c.language);
    EXPECT_EQ(parsed.command, c.command);
  }
}

// The arguments a restart is given start the copy again as it ran: behind
// its icon or not, in the language given; the drive's command is not
// done again, and a word that the line would split is left out.
TEST(WindowArguments, RestartArgumentsBringTheCopyBackAsItRan) {
  const struct {
    bool behindIcon;
    const char* language;
    const char* arguments;
    const char* languageAfter;
  } cases[] = {
      {true, "", "/tray", ""},
      {false, "", "", ""},
      {true, "en", "/tray /lang en", "en"},
      {false, "zh-Hant", "/lang zh-Hant", "zh-Hant"},
      {false, "/tray", "/lang /tray", "/tray"},  // kept as the word it was, not a second /tray
      {true, "zh Hans", "/tray", ""},
      {true, "en\"", "/tray", ""},
  };
  for (const auto& c : cases) {
    std::string arguments = RestartArguments(c.behindIcon, c.language);
    EXPECT_EQ(arguments, c.arguments);
    std::wstring line = L"\"C:\\Program Files\\Quellibor\\Quellibor.exe\" " + std::wstring(arguments.begin(), arguments.end());
    WindowArguments parsed = ParseWindowArguments(line);
    EXPECT_EQ(parsed.tray, c.behindIcon) << arguments;
    EXPECT_EQ(parsed.language, c.languageAfter) << arguments;
    EXPECT_EQ(parsed.command, SHOW_WINDOW) << arguments;
  }
}

}  // namespace
