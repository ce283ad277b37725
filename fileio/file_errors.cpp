// The one table of failure texts, worded the way a classic forms toolkit
// words its file errors.
#include "fileio/file_layer.h"

namespace {

const char* const ERROR_TEXTS[FE_CAUSE_COUNT] = {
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
};

}  // namespace

const char* FileErrorText(FileError cause) {
  if (cause < FE_OK || cause >= FE_CAUSE_COUNT) return ERROR_TEXTS[FE_IO];
  return ERROR_TEXTS[cause];
}
