// The command line in Chinese: the states and failure causes are the
// window's own words.
#include "cli/cli_texts.h"

#ifdef _WIN32
#define TARGET_HELP "目标：盘符（e、e:、E:\\、E:/）或目录路径\n"
#else
#define TARGET_HELP "目标：目录路径，通常是挂载点\n"
#endif

const LanguageTexts CHINESE_TEXTS = {
    {
        /* TX_IMMUNIZED           */ "已免疫",
        /* TX_ALREADY_IMMUNIZED   */ "已免疫，未做更改",
        /* TX_AUTORUN_FILE_IN_WAY */ "有Autorun.inf文件，未免疫（--force 删除它并免疫）",
        /* TX_LEFT_PARTIAL        */ "已留下空的Autorun.inf目录（部分免疫）",
        /* TX_LEFT_PAGE           */ "页面未写完，已留在磁盘上",
        /* TX_FORCE_DELETE_FAILED */ "无法删除Autorun.inf文件",
        /* TX_REMOVED             */ "已解除免疫",
        /* TX_NOT_IMMUNIZED       */ "未免疫，未做更改",
        /* TX_FOREIGN_CONTENT     */ "Autorun.inf中有免疫时未创建的内容，未删除任何文件",
        /* TX_NO_SUCH_DIRECTORY   */ "目录不存在",
        /* TX_NOT_A_DIRECTORY     */ "不是目录",
        /* TX_PATH_TOO_LONG       */ "路径过长",
        /* TX_NOT_SUPPORTED       */ "本系统不支持此命令",
        /* TX_WATCHING            */ "正在等待插入的磁盘，按 Ctrl+C 结束",
        /* TX_WATCH_FAILED        */ "无法监视磁盘的插入",
        /* TX_REPAIRED            */ "已修复：恢复 %u 个隐藏项，删除 %u 个快捷方式",
        /* TX_WOULD_REPAIR        */ "试运行，未做更改：将恢复 %u 个隐藏项，删除 %u 个快捷方式",
        /* TX_NO_HIDDEN_ENTRIES   */ "未发现隐藏项",
        /* TX_PAYLOADS            */ "可疑文件",
        /* TX_BLANK_NAMES         */ "名称空白的文件夹",
        /* TX_USAGE_ERROR         */ "用法错误",
        /* TX_USAGE               */
        "用法：\n"
        "  quellibor status   [目标...]\n"
        "  quellibor immunize [--force] 目标... | --all-removable\n"
        "  quellibor remove   目标...\n"
        "  quellibor watch    [--force]\n"
        "  quellibor repair   [--dry-run] 目标...\n"
        "选项：--json  --lang zh|en  --help  --version\n" TARGET_HELP,
    },
    {"已免疫", "部分免疫", "有Autorun.inf文件", "未免疫", "无法读取"},
    {},  // the file layer's texts
    "：",
    "；",
};
