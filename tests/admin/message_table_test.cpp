// The message table of each shipped program (their paths are the
// arguments): every event ID that the programs write has its text in
// English and in Chinese, with the four strings of the event put in, as
// Event Viewer formats it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

static std::vector<std::string> Programs;

namespace {

const DWORD EVENT_IDS[] = {1, 2, 3, 4, 10, 11, 12, 13};
const WORD ENGLISH = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const WORD CHINESE = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
const wchar_t* const STRINGS[] = {L"E:", L"KINGSTON", L"1A2B-3C4D", L"DETAIL-4"};

// The event's text as the viewer shows it; "" when the table has none.
std::wstring Formatted(HMODULE program, DWORD id, WORD language) {
  wchar_t text[1024] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, program, id, language,
                                text, 1024, (va_list*)STRINGS);
  return std::wstring(text, length);
}

TEST(MessageTables, EveryEventInBothLanguagesWithItsFourStrings) {
  for (const std::string& path : Programs) {
    HMODULE program = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr) << path;
    for (DWORD id : EVENT_IDS) {
      std::wstring english = Formatted(program, id, ENGLISH);
      std::wstring chinese = Formatted(program, id, CHINESE);
      for (const wchar_t* string : STRINGS) {
        EXPECT_NE(english.find(string), std::wstring::npos) << path << " event " << id << " English";
        EXPECT_NE(chinese.find(string), std::wstring::npos) << path << " event " << id << " Chinese";
      }
      EXPECT_NE(chinese.find(L"\x78C1\x76D8"), std::wstring::npos) << path << " event " << id;  // 磁盘
      EXPECT_NE(english.find(L"drive"), std::wstring::npos) << path << " event " << id;
    }
    // No text for an ID that no program writes.
    EXPECT_EQ(Formatted(program, 5, ENGLISH), L"") << path;
    FreeLibrary(program);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) Programs.push_back(argv[i]);
  return RUN_ALL_TESTS();
}
