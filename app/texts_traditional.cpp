// The window in Traditional Chinese, worded as a Traditional Chinese Windows
// words it.
#include "app/texts.h"

const WindowTexts TRADITIONAL_WINDOW_TEXTS = {
    {
        /* WT_FORM1_CAPTION         */ "Vorlantix 2012【Xyr一鍵系列】",
        /* WT_CHECK1_CAPTION        */ "強制免疫",
        /* WT_TEXT1_START           */ "磁碟已取得...\r\n",
        /* WT_COMMAND1_CAPTION      */ "一鍵免疫(&Z)",
        /* WT_LABEL1_CAPTION        */ "Xyr下載站",
        /* WT_LABEL2_CAPTION        */ DISTRIBUTOR_HOST,
        /* WT_LABEL3_CAPTION        */ "造訪首頁",
        /* WT_LABEL4_CAPTION        */ "請選擇要免疫的磁碟...",
        /* WT_LABEL5_CAPTION        */ "狀態列",
        /* WT_LABEL6_CAPTION        */ "關於軟體",
        /* WT_LABEL7_CAPTION        */ "重新整理",
        /* WT_DRIVES_REFRESHED      */ "磁碟清單已重新整理",
        /* WT_REMOVE_IMMUNITY_ITEM  */ "解除免疫(&R)",
        /* WT_OPEN_DRIVE_ITEM       */ "開啟(&O)",
        /* WT_REPAIR_HIDDEN_ITEM    */ "修復隱藏檔案(&H)",
        /* WT_DRIVE_ARRIVED         */ "已插入磁碟 %s:",
        /* WT_DRIVE_REMOVED         */ "已移除磁碟 %s:",
        /* WT_ABOUT_TITLE           */ "關於",
        /* WT_ABOUT_TEXT            */
        "軟體名稱：Quellibor\r\n"
        "軟體版本：V1.0正式版\r\n"
        "軟體作者：" AUTHOR_NAME "\r\n"
        "官方網站：" AUTHOR_URL,
        /* WT_IMMUNIZED             */ "磁碟 %s: 免疫成功！",
        /* WT_REMOVED               */ "磁碟 %s: 已解除免疫",
        /* WT_NOT_IMMUNIZED         */ "磁碟 %s: 未免疫",
        /* WT_FOREIGN_CONTENT       */ "磁碟 %s: 的Autorun.inf中有免疫時未建立的內容，未刪除任何檔案",
        /* WT_REPAIRED              */ "磁碟 %s: 已修復：還原 %s 個隱藏項目，刪除 %s 個捷徑",
        /* WT_REPAIR_CLEAN          */ "磁碟 %s: 未發現隱藏項目",
        /* WT_PAYLOAD               */ "可疑檔案：%s",
        /* WT_BLANK_NAME            */ "名稱空白的資料夾：%s (%s)",
        /* WT_CAUGHT                */ "警告：磁碟 %s: 剛被改成捷徑病毒的樣子，這台電腦可能已感染病毒",
        /* WT_AUTO_ALREADY          */ "磁碟 %s: 已免疫",
        /* WT_AUTO_AUTORUN_FILE     */ "磁碟 %s: 有Autorun.inf檔案，未自動免疫",
        /* WT_AUTO_IMMUNIZE_ITEM    */ "插入時自動免疫(&I)",
        /* WT_START_AT_LOGON_ITEM   */ "開機時啟動(&B)",
        /* WT_SHOW_WINDOW_ITEM      */ "顯示視窗(&W)",
        /* WT_EXIT_ITEM             */ "結束(&X)",
        /* WT_TRAY_TOOLTIP          */ "Quellibor：插入時自動免疫",
        /* WT_BALLOON_TITLE         */ "Quellibor",
        /* WT_SETTING_NOT_SAVED     */ "設定未能儲存：無法寫入登錄",
        /* WT_START_FROM_REMOVABLE_REFUSED */ "程式在卸除式磁碟上，下次開機時可能不在，未設為開機時啟動",
        /* WT_SINGLE_COPY_UNDECIDED */ "無法確認本工作階段中沒有另一個Quellibor在執行，未啟動",
        /* WT_MALFORMED_COMMAND     */ "命令列參數無效，未執行：應為 /immunize E: 或 /repair E:",
        /* WT_NO_SUCH_DRIVE         */ "磁碟 %s: 不存在，未執行命令",
        /* WT_NETWORK_REFUSED       */ "磁碟 %s: 是網路磁碟機，未執行命令",
        /* WT_CDROM_REFUSED         */ "磁碟 %s: 是光碟機，未執行命令",
        /* WT_LINK_LEFT             */ "未跟隨的連結：%s",
        /* WT_EXPLORER_VERBS_ITEM   */ "在檔案總管中顯示(&E)",
        /* WT_VERBS_FROM_REMOVABLE_REFUSED */ "程式在卸除式磁碟上，拔出後檔案總管中的命令將無法使用，未在檔案總管中顯示",
    },
    {"已免疫", "部分免疫", "有Autorun.inf檔案", "未免疫", "無法讀取"},
    {"", "卸除式磁碟", "本機磁碟", "網路磁碟機", "光碟機", "RAM 磁碟"},
    "新細明體",
    136,  // Big5
};
