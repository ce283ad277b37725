// The window's fixed texts, UTF-8; they reach the window in the process's
// ANSI code page.
#pragma once

#include "immunity/distributor.h"

#define FORM1_CAPTION        "Vorlantix 2012【Xyr一键系列】"
#define CHECK1_CAPTION       "强制免疫"
#define TEXT1_START          "磁盘已获取...\r\n"
#define COMMAND1_CAPTION     "一键免疫(&Z)"
#define LABEL1_CAPTION       "Xyr下载站"
#define LABEL2_CAPTION       DISTRIBUTOR_HOST
#define LABEL3_CAPTION       "访问主页"
#define LABEL4_CAPTION       "请选择要免疫的磁盘..."
#define LABEL5_CAPTION       "状态栏"
#define LABEL6_CAPTION       "关于软件"
#define LABEL7_CAPTION       "刷新列表"
#define UI_FONT_FACE         "宋体"

#define LOG_LINE_END          "\r\n"
#define DRIVES_REFRESHED_LINE "磁盘列表已刷新" LOG_LINE_END
// Started from the Windows folder, with the page or a drive's root as its argument.
#define EXPLORER_PROGRAM      "explorer.exe"

// Drive1's context menu, and the lines for drives plugged in or pulled out
// (each followed by the letter, a colon and CR LF).
#define REMOVE_IMMUNITY_ITEM  "解除免疫(&R)"
#define OPEN_DRIVE_ITEM       "打开(&O)"
#define REPAIR_HIDDEN_ITEM    "修复隐藏文件(&H)"
#define DRIVE_ARRIVED_TEXT    "已插入磁盘 "
#define DRIVE_REMOVED_TEXT    "已移除磁盘 "

// A later copy that finds the session's single-copy mutex held by someone
// whose window never answers (a hung copy, or another program's object).
#define SINGLE_COPY_UNDECIDED_TEXT "无法确认本会话中没有另一个Quellibor在运行，未启动"

// A command of the command line (or of Explorer's drive menu) that is not
// done, the drive letter first where there is one.
#define MALFORMED_COMMAND_LINE "命令行参数无效，未执行：应为 /immunize E: 或 /repair E:" LOG_LINE_END
#define NO_SUCH_DRIVE_TEXT     "盘不存在，未执行命令"
#define NETWORK_REFUSED_TEXT   "盘是网络驱动器，未执行命令"
#define CDROM_REFUSED_TEXT     "盘是光驱，未执行命令"

#define AUTHOR_NAME  "Xyr"
#define AUTHOR_URL   DISTRIBUTOR_URL
#define ABOUT_TITLE  "关于"
#define ABOUT_TEXT   "软件名称：Quellibor\r\n" \
                     "软件版本：V1.0正式版\r\n" \
                     "软件作者：" AUTHOR_NAME "\r\n" \
                     "官方网站：" AUTHOR_URL

// The log's lines for what was done to a drive; the drive letter comes first.
#define IMMUNIZED_TEXT        "盘免疫成功！"
#define REMOVED_TEXT          "盘已解除免疫"
#define NOT_IMMUNIZED_TEXT    "盘未免疫"
#define FOREIGN_CONTENT_TEXT  "盘的Autorun.inf中有免疫时未创建的内容，未删除任何文件"
// "k盘已修复：恢复 6 个隐藏项，删除 3 个快捷方式", then a line per payload
// and one per blank name shown again, its code points in brackets after it,
// then one per hidden link left as it is (also after the clean line).
#define REPAIRED_TEXT         "盘已修复：恢复 "
#define REPAIRED_COUNT_JOIN   " 个隐藏项，删除 "
#define REPAIRED_TAIL         " 个快捷方式"
#define REPAIR_CLEAN_TEXT     "盘未发现隐藏项"
#define PAYLOAD_TEXT          "可疑文件："
#define BLANK_NAME_TEXT       "名称空白的文件夹："
#define LINK_LEFT_TEXT        "未跟随的链接："
// The alarm, when a stick seen clean since it was plugged in turns into the
// worm's pattern: "警告：e盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒",
// then a line per payload.
#define CAUGHT_WARNING_TEXT   "警告："
#define CAUGHT_TEXT           "盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒"

// A drive's state in its Drive1 entry, by RootState.
#define STATE_IMMUNIZED_TEXT      "已免疫"
#define STATE_PARTIAL_TEXT        "部分免疫"
#define STATE_AUTORUN_FILE_TEXT   "有Autorun.inf文件"
#define STATE_NOT_IMMUNIZED_TEXT  "未免疫"
#define STATE_UNREADABLE_TEXT     "无法读取"

// Automatic protection: the lines of a stick handled without a click (the
// drive letter comes first), the settings' menu items, the notification
// icon's tooltip, menu and balloon title, and the lines of a setting that
// could not be changed.
#define AUTO_ALREADY_TEXT      "盘已免疫"
#define AUTO_AUTORUN_FILE_TEXT "盘有Autorun.inf文件，未自动免疫"
#define AUTO_IMMUNIZE_ITEM     "插入时自动免疫(&I)"
#define START_AT_LOGON_ITEM    "开机时启动(&B)"
#define SHOW_WINDOW_ITEM       "显示窗口(&W)"
#define EXIT_ITEM              "退出(&X)"
#define TRAY_TOOLTIP           "Quellibor：插入时自动免疫"
#define BALLOON_TITLE          "Quellibor"
#define SETTING_NOT_SAVED_LINE "设置未能保存：无法写入注册表" LOG_LINE_END
// Explorer's verbs on drives: the setting's item, the verbs' menu texts
// and the line of the setting refused for a program on a removable drive.
#define EXPLORER_VERBS_ITEM    "在资源管理器中显示(&E)"
#define IMMUNIZE_VERB_NAME     "免疫此磁盘(&Q)"
#define REPAIR_VERB_NAME       "修复隐藏文件(&H)"
#define VERBS_FROM_REMOVABLE_REFUSED_LINE "程序在可移动磁盘上，拔出后资源管理器中的命令将无法使用，未在资源管理器中显示" LOG_LINE_END
#define START_FROM_REMOVABLE_REFUSED_LINE "程序在可移动磁盘上，下次开机时可能不在，未设为开机时启动" LOG_LINE_END
