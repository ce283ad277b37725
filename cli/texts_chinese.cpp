// The command line in Chinese: the states and failure causes are the
// window's own words.
#include "cli/cli_texts.h"

#ifdef _WIN32
// Ends its own line, because the usage texts paste it in as a whole line, mostly as their last
// one.
#define TARGET_HELP "目标：盘符（e、e:、E:\\、E:/）或目录路径\n"
// Neither full stop nor line end: the status usage adds both after it.
#define LISTED_DRIVES "所有磁盘"
#define REMOVABLE_DRIVES "所有插有介质的可移动磁盘"
// Empty here, so the repair usage's sentence is followed directly by the line end that stands
// after this macro.
#define REPAIR_WHERE ""
// Only this branch offers /?, which is a Windows form of the option.
#define HELP_OPTION "--help (/?)"
// Stands inside the brackets of the --force line, between the words for "including" and the
// particle that closes the phrase, so it must stay a bare list.
#define FORCE_KINDS "隐藏、系统、只读"
// Two whole lines, each with its line end, set between the watch usage's description and its
// options. Exit status 1 agrees with WormSightedOutcome, which marks every sighting as failed.
#define WATCH_ALARM \
  "同时检查并监视它们的根目录：插入时已带有快捷方式病毒、\n" \
  "或插着时被它改写的磁盘另有一行，监视结束时退出状态为 1。\n"
#else
// One line instead of two: it promises only the check on arrival, not the watching of root
// directories that the Windows text describes.
#define WATCH_ALARM "同时检查它们：插入时已带有快捷方式病毒的磁盘另有一行，监视结束时退出状态为 1。\n"
#define TARGET_HELP "目标：目录路径，通常是挂载点\n"
#define LISTED_DRIVES "所有从可移动或 USB 设备挂载的文件系统"
// The same words serve both usages here: status without targets and --all-removable name one set
// of file systems. On Windows the two differ.
#define REMOVABLE_DRIVES LISTED_DRIVES
// Begins with a line end and has none at its close: it starts a second line under the repair
// description, and the usage text ends that line.
#define REPAIR_WHERE "\n仅限保存隐藏和系统属性的文件系统：NTFS 和 FAT（vfat）。"
#define HELP_OPTION "--help"
#define FORCE_KINDS "只读"
#endif
// Shared by the general usage and watch's own, so that both show the same options.
#define WATCH_OPTIONS "[--force] [--repair]"
#define WATCH_REPAIR "  --repair  立即修复这样的磁盘\n"
// For the usages of single commands. The general usage spells out its own line, since it also
// lists --version.
#define OPTIONS "选项：--json  --lang zh|zh-Hant|en  " HELP_OPTION "\n"

// Entries are matched by position; the TX_ comments bind nothing, so a text added, dropped or
// moved shifts those after it. A comma left out between two texts raises no error there: the
// literals merge into one. Most messages carry no closing full stop because callers append to
// them, as RepairTarget does with payloads and links. Placeholders must keep their kind and order:
// TX_REPAIRED gets the items shown again first, then the shortcuts deleted, so 3 and 5 read "恢复 3
// 个隐藏项，删除 5 个快捷方式". The usage texts, printed whole, end every line themselves.
const LanguageTexts CHINESE_TEXTS = {
    {
        /* TX_IMMUNIZED           */ "已免疫",
        /* TX_ALREADY_IMMUNIZED   */ "已免疫，未做更改",
        /* TX_AUTORUN_FILE_IN_WAY */ "有Autorun.inf文件，未免疫（--force 删除它并免疫）",
        /* TX_LEFT_NOTHING        */ "未创建任何内容",
        /* TX_LEFT_FILE_DELETED   */ "已删除Autorun.inf文件，未创建任何内容",
        /* TX_LEFT_SOME_DELETED   */ "此前的Autorun.inf文件已删除，未创建任何内容",
        /* TX_LEFT_PARTIAL        */ "已留下空的Autorun.inf目录（部分免疫）",
        /* TX_LEFT_NO_PAGE        */ "已留下没有页面的Con目录",
        /* TX_LEFT_CUT_PAGE       */ "页面未写完，已留在磁盘上",
        /* TX_LEFT_INNER_FILE     */ "Autorun.inf中有名为Con的文件（部分免疫）",
        /* TX_LEFT_INNER_LINK     */ "Autorun.inf中有名为Con的链接（部分免疫）",
        /* TX_PAGE_MISSING        */ "缺少页面（immunize 会写入）",
        /* TX_PAGE_CUT_SHORT      */ "页面不完整（immunize 会重写）",
        /* TX_PAGE_LINK           */ "页面是链接（未跟随，immunize 不会写入）",
        /* TX_INNER_FILE          */ "Autorun.inf中有名为Con的文件（immunize 无法补全）",
        /* TX_INNER_LINK          */ "Autorun.inf中有名为Con的链接（未跟随，immunize 无法补全）",
        /* TX_AUTORUN_LINK        */ "Autorun.inf是链接（未跟随）",
        /* TX_FORCE_DELETE_FAILED */ "无法删除Autorun.inf文件",
        /* TX_REMOVED             */ "已解除免疫",
        /* TX_NOT_IMMUNIZED       */ "未免疫，未做更改",
        /* TX_FOREIGN_CONTENT     */ "Autorun.inf中有免疫时未创建的内容，未删除任何文件",
        /* TX_REMOVAL_DISABLED    */ "管理员已关闭解除免疫，未删除任何文件",
        /* TX_NO_SUCH_DIRECTORY   */ "目录不存在",
        /* TX_NOT_A_DIRECTORY     */ "不是目录",
        /* TX_PATH_TOO_LONG       */ "路径过长",
        /* TX_MARKS_UNREADABLE    */ "无法读取 %s 上的隐藏和系统属性，未做更改",
        /* TX_WATCHING            */ "正在等待插入的磁盘，按 Ctrl+C 结束",
        /* TX_WATCH_FAILED        */ "无法监视磁盘的插入",
        /* TX_MOUNTS_UNOPENED     */ "无法打开挂载表 %s",
        /* TX_MOUNTS_UNREAD       */ "无法读取挂载表 %s",
        /* TX_SIGNALS_UNCAUGHT    */ "无法接收停止信号",
        /* TX_WAIT_FAILED         */ "无法等待挂载表的变化（poll）",
        /* TX_NO_REMOVABLE_DRIVES */ "未找到可移动磁盘",
        /* TX_REPAIRED            */ "已修复：恢复 %u 个隐藏项，删除 %u 个快捷方式",
        /* TX_WOULD_REPAIR        */ "试运行，未做更改：将恢复 %u 个隐藏项，删除 %u 个快捷方式",
        /* TX_NO_HIDDEN_ENTRIES   */ "未发现隐藏项",
        /* TX_PAYLOADS            */ "可疑文件",
        /* TX_BLANK_NAMES         */ "名称空白的文件夹",
        /* TX_LINKS_LEFT          */ "未跟随的链接",
        /* TX_INFECTED_HERE       */ "警告：刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒",
        /* TX_INFECTED_ON_ARRIVAL */ "警告：插入时已带有快捷方式病毒",
        /* TX_READ_IN_PART        */ "只检查了一部分",
        /* TX_LIMIT_SHORTCUTS     */ "快捷方式超过 %u 个",
        /* TX_LIMIT_WORDS         */ "快捷方式的参数超过 %u 个词",
        /* TX_LIMIT_FOLDERS       */ "要列出的文件夹超过 %u 个",
        /* TX_LIMIT_PATH_PARTS    */ "快捷方式中的路径超过 %u 层",
        /* TX_LIMIT_SHORTCUT_BYTES */ "快捷方式超过 %u 字节",
        /* TX_REPAIR_AGAIN        */ "尚未修复完：请再修复一次",
        /* TX_AMBIGUOUS           */ "名称有歧义，未处理",
        /* TX_USAGE_ERROR         */ "用法错误",
        /* TX_USAGE               */
        "用法：\n"
        "  quellibor status   [目标...]\n"
        "  quellibor immunize [--force] 目标... | --all-removable\n"
        "  quellibor remove   目标...\n"
        "  quellibor watch    " WATCH_OPTIONS "\n"
        "  quellibor repair   [--dry-run] 目标...\n"
        "选项：--json  --lang zh|zh-Hant|en  " HELP_OPTION "  --version\n" TARGET_HELP
        "quellibor 命令 --help 显示该命令的用法和选项。\n",
        /* TX_USAGE_STATUS        */
        "用法：quellibor status [目标...]\n"
        "显示每个目标的状态：已免疫、部分免疫、有Autorun.inf文件、未免疫或无法读取。\n"
        "不给目标时：" LISTED_DRIVES "。\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_IMMUNIZE      */
        "用法：quellibor immunize [--force] 目标... | --all-removable\n"
        "用Autorun.inf目录占住这个名称，其中有Con目录和一个页面；补全做了一半的免疫，\n"
        "已免疫的保持不变。\n"
        "  --force          删除挡路的Autorun.inf文件（包括" FORCE_KINDS "的，名称不论大小写）\n"
        "                   并免疫\n"
        "  --all-removable  " REMOVABLE_DRIVES "\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_REMOVE        */
        "用法：quellibor remove 目标...\n"
        "删除免疫时创建的内容：页面、Con，然后是Autorun.inf；Autorun.inf中有其他内容时\n"
        "不删除任何文件。\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_WATCH         */
        "用法：quellibor watch " WATCH_OPTIONS "\n"
        "免疫已插入的可移动磁盘，之后每插入一个就免疫一个，每个磁盘一行，直到按 Ctrl+C\n"
        "或收到终止信号。\n"
        WATCH_ALARM
        "  --force   删除挡路的Autorun.inf文件，与免疫时相同\n"
        WATCH_REPAIR
        OPTIONS,
        /* TX_USAGE_REPAIR        */
        "用法：quellibor repair [--dry-run] 目标...\n"
        "恢复快捷方式病毒隐藏的项目并删除它的快捷方式；它们启动的文件只报告，不改动。"
        REPAIR_WHERE "\n"
        "  --dry-run  不做更改，只显示修复将做什么\n"
        OPTIONS TARGET_HELP,
    },
    {"已免疫", "部分免疫", "有Autorun.inf文件", "未免疫", "无法读取"},
    {},  // the file layer's texts
    "：",
    "；",
};
