// The one table of failure texts, worded the way a classic forms toolkit
// words its file errors, in each language of the programs.
#include "fileio/file_layer.h"

namespace {

const char* const ERROR_TEXTS[TEXT_LANGUAGE_COUNT][FE_CAUSE_COUNT] = {
    {
        /* FE_OK              */ "设备 I/O 错误",  // never shown; keeps the table total
        /* FE_EXISTS          */ "路径/文件访问错误",
        /* FE_NOT_READY       */ "设备不可用",
        /* FE_DISK_FULL       */ "磁盘已满",
        /* FE_ACCESS_DENIED   */ "权限被拒绝",
        /* FE_NOT_FOUND       */ "文件未找到",
        /* FE_PATH_NOT_FOUND  */ "路径未找到",
        /* FE_WRITE_PROTECTED */ "磁盘被写保护",
        /* FE_SHARING         */ "文件共享冲突",
        /* FE_INVALID_NAME    */ "错误的文件名",
        /* FE_LINK            */ "是链接，未跟随",
        /* FE_IO              */ "设备 I/O 错误",
        /* FE_CHANGED         */ "不是列出的条目（是链接或已被更换），未处理",
        /* FE_AMBIGUOUS       */ "名称有歧义（仅大小写不同），未处理",
    },
    {
        /* FE_OK              */ "裝置 I/O 錯誤",
        /* FE_EXISTS          */ "路徑/檔案存取錯誤",
        /* FE_NOT_READY       */ "裝置無法使用",
        /* FE_DISK_FULL       */ "磁碟已滿",
        /* FE_ACCESS_DENIED   */ "存取被拒",
        /* FE_NOT_FOUND       */ "找不到檔案",
        /* FE_PATH_NOT_FOUND  */ "找不到路徑",
        /* FE_WRITE_PROTECTED */ "磁碟有防寫保護",
        /* FE_SHARING         */ "檔案共用違規",
        /* FE_INVALID_NAME    */ "檔案名稱錯誤",
        /* FE_LINK            */ "是連結，未跟隨",
        /* FE_IO              */ "裝置 I/O 錯誤",
        /* FE_CHANGED         */ "不是列出的項目（是連結或已被更換），未處理",
        /* FE_AMBIGUOUS       */ "名稱有歧義（僅大小寫不同），未處理",
    },
    {
        /* FE_OK              */ "device I/O error",
        /* FE_EXISTS          */ "path/file access error",
        /* FE_NOT_READY       */ "device unavailable",
        /* FE_DISK_FULL       */ "disk full",
        /* FE_ACCESS_DENIED   */ "permission denied",
        /* FE_NOT_FOUND       */ "file not found",
        /* FE_PATH_NOT_FOUND  */ "path not found",
        /* FE_WRITE_PROTECTED */ "disk write-protected",
        /* FE_SHARING         */ "sharing violation",
        /* FE_INVALID_NAME    */ "bad file name",
        /* FE_LINK            */ "a link, not followed",
        /* FE_IO              */ "device I/O error",
        /* FE_CHANGED         */ "not the entry listed (a link, or replaced meanwhile), left alone",
        /* FE_AMBIGUOUS       */ "ambiguous name (entries differ only in case), left alone",
    },
};

}  // namespace

const char* FileErrorTextIn(TextLanguage language, FileError cause) {
  if (language < SIMPLIFIED_CHINESE || language >= TEXT_LANGUAGE_COUNT) language = SIMPLIFIED_CHINESE;
  if (cause < FE_OK || cause >= FE_CAUSE_COUNT) cause = FE_IO;
  return ERROR_TEXTS[language][cause];
}

const char* FileErrorText(FileError cause) {
  return FileErrorTextIn(SIMPLIFIED_CHINESE, cause);
}
