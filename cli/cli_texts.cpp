// One table of the command line's texts; the state words and the Chinese
// failure texts are the window's own.
#include "cli/cli_texts.h"

namespace {

#ifdef _WIN32
#define TARGET_HELP_CHINESE "目标：盘符（e、e:、E:\\、E:/）或目录路径\n"
#define TARGET_HELP_ENGLISH "TARGET: a drive letter (e, e:, E:\\, E:/) or a directory path\n"
#else
#define TARGET_HELP_CHINESE "目标：目录路径，通常是挂载点\n"
#define TARGET_HELP_ENGLISH "TARGET: a directory path, usually a mount point\n"
#endif

struct TextPair {
  const char* chinese;
  const char* english;
};

const TextPair TEXTS[TX_COUNT] = {
    /* TX_IMMUNIZED           */ {"已免疫", "immunized"},
    /* TX_ALREADY_IMMUNIZED   */ {"已免疫，未做更改", "already immunized, nothing changed"},
    /* TX_AUTORUN_FILE_IN_WAY */
    {"有Autorun.inf文件，未免疫（--force 删除它并免疫）",
     "an Autorun.inf file is in the way, not immunized (--force deletes it and immunizes)"},
    /* TX_LEFT_PARTIAL        */ {"已留下空的Autorun.inf目录（部分免疫）",
                                  "an empty Autorun.inf directory was left (partly immunized)"},
    /* TX_LEFT_PAGE           */ {"页面未写完，已留在磁盘上", "the page was left half-written"},
    /* TX_FORCE_DELETE_FAILED */ {"无法删除Autorun.inf文件", "cannot delete the Autorun.inf file"},
    /* TX_REMOVED             */ {"已解除免疫", "immunity removed"},
    /* TX_NOT_IMMUNIZED       */ {"未免疫，未做更改", "not immunized, nothing changed"},
    /* TX_FOREIGN_CONTENT     */
    {"Autorun.inf中有免疫时未创建的内容，未删除任何文件",
     "Autorun.inf holds something that immunizing did not make, nothing removed"},
    /* TX_NO_SUCH_DIRECTORY   */ {"目录不存在", "no such directory"},
    /* TX_NOT_A_DIRECTORY     */ {"不是目录", "not a directory"},
    /* TX_PATH_TOO_LONG       */ {"路径过长", "path too long"},
    /* TX_NOT_SUPPORTED       */ {"本系统不支持此命令", "not supported on this system"},
    /* TX_WATCHING            */ {"正在等待插入的磁盘，按 Ctrl+C 结束",
                                  "waiting for drives to be plugged in; Ctrl+C ends"},
    /* TX_WATCH_FAILED        */ {"无法监视磁盘的插入", "cannot watch for plugged drives"},
    /* TX_REPAIRED            */ {"已修复：恢复 %u 个隐藏项，删除 %u 个快捷方式",
                                  "repaired: %u hidden entries shown again, %u shortcuts deleted"},
    /* TX_WOULD_REPAIR        */ {"试运行，未做更改：将恢复 %u 个隐藏项，删除 %u 个快捷方式",
                                  "dry run, nothing changed: would show %u hidden entries again and "
                                  "delete %u shortcuts"},
    /* TX_NO_HIDDEN_ENTRIES   */ {"未发现隐藏项", "no hidden entries found"},
    /* TX_PAYLOADS            */ {"可疑文件", "suspicious files"},
    /* TX_USAGE_ERROR         */ {"用法错误", "usage error"},
    /* TX_USAGE               */
    {"用法：\n"
     "  quellibor status   [目标...]\n"
     "  quellibor immunize [--force] 目标... | --all-removable\n"
     "  quellibor remove   目标...\n"
     "  quellibor watch    [--force]\n"
     "  quellibor repair   [--dry-run] 目标...\n"
     "选项：--json  --lang zh|en  --help  --version\n" TARGET_HELP_CHINESE,
     "usage:\n"
     "  quellibor status   [TARGET...]\n"
     "  quellibor immunize [--force] TARGET... | --all-removable\n"
     "  quellibor remove   TARGET...\n"
     "  quellibor watch    [--force]\n"
     "  quellibor repair   [--dry-run] TARGET...\n"
     "options: --json  --lang zh|en  --help  --version\n" TARGET_HELP_ENGLISH},
};

const char* const ENGLISH_CAUSES[FE_CAUSE_COUNT] = {
    /* FE_OK              */ "device I/O error",
    /* FE_EXISTS          */ "path/file access error: the name is taken",
    /* FE_NOT_READY       */ "device unavailable",
    /* FE_DISK_FULL       */ "disk full",
    /* FE_ACCESS_DENIED   */ "permission denied",
    /* FE_NOT_FOUND       */ "file not found",
    /* FE_PATH_NOT_FOUND  */ "path not found",
    /* FE_WRITE_PROTECTED */ "disk write-protected",
    /* FE_SHARING         */ "sharing violation",
    /* FE_INVALID_NAME    */ "bad file name",
    /* FE_IO              */ "device I/O error",
};

}  // namespace

const char* Text(Language language, CliText text) {
  if (text < 0 || text >= TX_COUNT) return "";
  return language == IN_CHINESE ? TEXTS[text].chinese : TEXTS[text].english;
}

const char* StateWords(Language language, RootState state) {
  return language == IN_CHINESE ? RootStateText(state) : RootStateEnglishText(state);
}

const char* CauseWords(Language language, FileError cause) {
  if (language == IN_CHINESE) return FileErrorText(cause);
  if (cause < FE_OK || cause >= FE_CAUSE_COUNT) return ENGLISH_CAUSES[FE_IO];
  return ENGLISH_CAUSES[cause];
}

std::string Joined(Language language, const std::string& head, const std::string& tail) {
  return head + (language == IN_CHINESE ? "：" : ": ") + tail;
}

std::string Also(Language language, const std::string& first, CliText second) {
  return first + (language == IN_CHINESE ? "；" : "; ") + Text(language, second);
}
