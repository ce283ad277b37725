// The command line in Traditional Chinese, in the wording of a Traditional
// Chinese Windows: the states and failure causes are the window's own words.
#include "cli/cli_texts.h"

#ifdef _WIN32
// These macros bear the same names as the English ones with other values, so the two files must
// stay separate translation units. What the user types, such as e: or E:\, stays in ASCII; only
// the words and punctuation around it are Chinese.
#define TARGET_HELP "目標：磁碟機代號（e、e:、E:\\、E:/）或目錄路徑\n"
// The status page puts "：" before it and "。" after it, so it carries no punctuation of its own.
#define LISTED_DRIVES "所有磁碟"
// Narrower than LISTED_DRIVES: only removable drives with a medium in them.
#define REMOVABLE_DRIVES "所有插有媒體的卸除式磁碟"
#define REPAIR_WHERE ""
// Spelled as in English, because it is typed and not translated.
#define HELP_OPTION "--help (/?)"
// A bare list, since Chinese needs no article: the page sets it between "包括" and "的", which gives
// "包括隱藏、系統、唯讀的".
#define FORCE_KINDS "隱藏、系統、唯讀"
// Names both alarms of the Windows watch, infected on arrival and rewritten while plugged in. The
// line break falls after "、", inside the sentence, so the two lines must be changed together.
#define WATCH_ALARM \
  "同時檢查並監看它們的根目錄：插入時已帶有捷徑病毒、\n" \
  "或插著時被它改寫的磁碟另有一行，監看結束時結束狀態為 1。\n"
#else
// One line is enough here, since only the state on arrival is reported. It still ends with its
// newline, because the --force line follows directly.
#define WATCH_ALARM "同時檢查它們：插入時已帶有捷徑病毒的磁碟另有一行，監看結束時結束狀態為 1。\n"
// Names no drive letters, as targets here are directory paths only.
#define TARGET_HELP "目標：目錄路徑，通常是掛接點\n"
// Also the text for --all-removable, through the next macro, so it must read well both before "。"
// and at the end of a line.
#define LISTED_DRIVES "所有從卸除式或 USB 裝置掛接的檔案系統"
#define REMOVABLE_DRIVES LISTED_DRIVES
// The leading newline puts the sentence on a line of its own; the page adds the closing one.
#define REPAIR_WHERE "\n僅限保存隱藏和系統屬性的檔案系統：NTFS 和 FAT（vfat）。"
#define HELP_OPTION "--help"
// In its place on the immunize page this reads "包括唯讀的".
#define FORCE_KINDS "唯讀"
#endif
// Option names are the same in each language; a change here must be made in the English text too.
#define WATCH_OPTIONS "[--force] [--repair]"
// "這樣的磁碟" means the infected sticks that WATCH_ALARM has just described, so the order of the two
// on the page matters.
#define WATCH_REPAIR "  --repair  立即修復這樣的磁碟\n"
// The values of --lang are typed as they stand and must not be translated. Without the space
// before HELP_OPTION the name would be taken as a literal suffix.
#define OPTIONS "選項：--json  --lang zh|zh-Hant|en  " HELP_OPTION "\n"

// Filled by position in the same order as ENGLISH_TEXTS. The %u places keep their order but need
// no plural braces, as Chinese nouns do not change with the count: 3 entries and 2 shortcuts give
// "還原 3 個隱藏項目，刪除 2 個捷徑". The empty braces leave each file error override null. The separators are
// full-width and take no space after them. Some state words also occur inside messages, such as
// "已免疫" and "部分免疫", so a new wording has to be carried through both.
const LanguageTexts TRADITIONAL_TEXTS = {
    {
        /* TX_IMMUNIZED           */ "已免疫",
        /* TX_ALREADY_IMMUNIZED   */ "已免疫，未做變更",
        /* TX_AUTORUN_FILE_IN_WAY */ "有Autorun.inf檔案，未免疫（--force 刪除它並免疫）",
        /* TX_LEFT_NOTHING        */ "未建立任何內容",
        /* TX_LEFT_FILE_DELETED   */ "已刪除Autorun.inf檔案，未建立任何內容",
        /* TX_LEFT_SOME_DELETED   */ "此前的Autorun.inf檔案已刪除，未建立任何內容",
        /* TX_LEFT_PARTIAL        */ "已留下空的Autorun.inf目錄（部分免疫）",
        /* TX_LEFT_NO_PAGE        */ "已留下沒有網頁的Con目錄",
        /* TX_LEFT_CUT_PAGE       */ "網頁未寫完，已留在磁碟上",
        /* TX_LEFT_INNER_FILE     */ "Autorun.inf中有名為Con的檔案（部分免疫）",
        /* TX_LEFT_INNER_LINK     */ "Autorun.inf中有名為Con的連結（部分免疫）",
        /* TX_PAGE_MISSING        */ "缺少網頁（immunize 會寫入）",
        /* TX_PAGE_CUT_SHORT      */ "網頁不完整（immunize 會重寫）",
        /* TX_PAGE_LINK           */ "網頁是連結（未跟隨，immunize 不會寫入）",
        /* TX_INNER_FILE          */ "Autorun.inf中有名為Con的檔案（immunize 無法補全）",
        /* TX_INNER_LINK          */ "Autorun.inf中有名為Con的連結（未跟隨，immunize 無法補全）",
        /* TX_AUTORUN_LINK        */ "Autorun.inf是連結（未跟隨）",
        /* TX_FORCE_DELETE_FAILED */ "無法刪除Autorun.inf檔案",
        /* TX_REMOVED             */ "已解除免疫",
        /* TX_NOT_IMMUNIZED       */ "未免疫，未做變更",
        /* TX_FOREIGN_CONTENT     */ "Autorun.inf中有免疫時未建立的內容，未刪除任何檔案",
        /* TX_REMOVAL_DISABLED    */ "管理員已關閉解除免疫，未刪除任何檔案",
        /* TX_NO_SUCH_DIRECTORY   */ "目錄不存在",
        /* TX_NOT_A_DIRECTORY     */ "不是目錄",
        /* TX_PATH_TOO_LONG       */ "路徑過長",
        /* TX_MARKS_UNREADABLE    */ "無法讀取 %s 上的隱藏和系統屬性，未做變更",
        /* TX_WATCHING            */ "正在等待插入的磁碟，按 Ctrl+C 結束",
        /* TX_WATCH_FAILED        */ "無法監看磁碟的插入",
        /* TX_MOUNTS_UNOPENED     */ "無法開啟掛載表 %s",
        /* TX_MOUNTS_UNREAD       */ "無法讀取掛載表 %s",
        /* TX_SIGNALS_UNCAUGHT    */ "無法接收停止訊號",
        /* TX_WAIT_FAILED         */ "無法等待掛載表的變化（poll）",
        /* TX_NO_REMOVABLE_DRIVES */ "找不到卸除式磁碟",
        /* TX_REPAIRED            */ "已修復：還原 %u 個隱藏項目，刪除 %u 個捷徑",
        /* TX_WOULD_REPAIR        */ "試執行，未做變更：將還原 %u 個隱藏項目，刪除 %u 個捷徑",
        /* TX_NO_HIDDEN_ENTRIES   */ "未發現隱藏項目",
        /* TX_PAYLOADS            */ "可疑檔案",
        /* TX_BLANK_NAMES         */ "名稱空白的資料夾",
        /* TX_LINKS_LEFT          */ "未跟隨的連結",
        /* TX_INFECTED_HERE       */ "警告：剛被改成捷徑病毒的樣子，這台電腦可能已感染病毒",
        /* TX_INFECTED_ON_ARRIVAL */ "警告：插入時已帶有捷徑病毒",
        /* TX_READ_IN_PART        */ "只檢查了一部分",
        /* TX_LIMIT_SHORTCUTS     */ "捷徑超過 %u 個",
        /* TX_LIMIT_WORDS         */ "捷徑的參數超過 %u 個詞",
        /* TX_LIMIT_FOLDERS       */ "要列出的資料夾超過 %u 個",
        /* TX_LIMIT_PATH_PARTS    */ "捷徑中的路徑超過 %u 層",
        /* TX_LIMIT_SHORTCUT_BYTES */ "捷徑超過 %u 位元組",
        /* TX_REPAIR_AGAIN        */ "尚未修復完成：請再修復一次",
        /* TX_AMBIGUOUS           */ "名稱有歧義，未處理",
        /* TX_USAGE_ERROR         */ "用法錯誤",
        /* TX_USAGE               */
        "用法：\n"
        "  quellibor status   [目標...]\n"
        "  quellibor immunize [--force] 目標... | --all-removable\n"
        "  quellibor remove   目標...\n"
        "  quellibor watch    " WATCH_OPTIONS "\n"
        "  quellibor repair   [--dry-run] 目標...\n"
        "選項：--json  --lang zh|zh-Hant|en  " HELP_OPTION "  --version\n" TARGET_HELP
        "quellibor 命令 --help 顯示該命令的用法和選項。\n",
        /* TX_USAGE_STATUS        */
        "用法：quellibor status [目標...]\n"
        "顯示每個目標的狀態：已免疫、部分免疫、有Autorun.inf檔案、未免疫或無法讀取。\n"
        "不給目標時：" LISTED_DRIVES "。\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_IMMUNIZE      */
        "用法：quellibor immunize [--force] 目標... | --all-removable\n"
        "用Autorun.inf目錄佔住這個名稱，其中有Con目錄和一個網頁；補全做了一半的免疫，\n"
        "已免疫的保持不變。\n"
        "  --force          刪除擋路的Autorun.inf檔案（包括" FORCE_KINDS "的，名稱不論大小寫）\n"
        "                   並免疫\n"
        "  --all-removable  " REMOVABLE_DRIVES "\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_REMOVE        */
        "用法：quellibor remove 目標...\n"
        "刪除免疫時建立的內容：網頁、Con，然後是Autorun.inf；Autorun.inf中有其他內容時\n"
        "不刪除任何檔案。\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_WATCH         */
        "用法：quellibor watch " WATCH_OPTIONS "\n"
        "免疫已插入的卸除式磁碟，之後每插入一個就免疫一個，每個磁碟一行，直到按 Ctrl+C\n"
        "或收到終止訊號。\n"
        WATCH_ALARM
        "  --force   刪除擋路的Autorun.inf檔案，與免疫時相同\n"
        WATCH_REPAIR
        OPTIONS,
        /* TX_USAGE_REPAIR        */
        "用法：quellibor repair [--dry-run] 目標...\n"
        "還原捷徑病毒隱藏的項目並刪除它的捷徑；它們啟動的檔案只報告，不改動。"
        REPAIR_WHERE "\n"
        "  --dry-run  不做變更，只顯示修復將做什麼\n"
        OPTIONS TARGET_HELP,
    },
    {"已免疫", "部分免疫", "有Autorun.inf檔案", "未免疫", "無法讀取"},
    {},  // the file layer's texts
    "：",
    "；",
};
