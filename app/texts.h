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

#define DRIVES_REFRESHED_LINE "磁盘列表已刷新\r\n"
#define EXPLORER_COMMAND      "explorer.exe "
#define BROWSER_COMMAND       EXPLORER_COMMAND DISTRIBUTOR_URL

// Drive1's context menu, and the lines for drives plugged in or pulled out
// (each followed by the letter, a colon and CR LF).
#define REMOVE_IMMUNITY_ITEM  "解除免疫(&R)"
#define OPEN_DRIVE_ITEM       "打开(&O)"
#define REPAIR_HIDDEN_ITEM    "修复隐藏文件(&H)"
#define DRIVE_ARRIVED_TEXT    "已插入磁盘 "
#define DRIVE_REMOVED_TEXT    "已移除磁盘 "

#define AUTHOR_NAME  "Xyr"
#define AUTHOR_URL   DISTRIBUTOR_URL
#define ABOUT_TITLE  "关于"
#define ABOUT_TEXT   "软件名称：Quellibor\r\n" \
                     "软件版本：V1.0正式版\r\n" \
                     "软件作者：" AUTHOR_NAME "\r\n" \
                     "官方网站：" AUTHOR_URL
