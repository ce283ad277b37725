#include "immunity/immunity_page.h"

#include "immunity/immunity_names.h"

namespace {

// A page longer than ours is not ours; this bounds what is read.
const std::size_t PAGE_READ_LIMIT = 4096;

// The page's lines, each with CR LF after it, as immunizing writes them.
std::string PageBytes() {
  std::string bytes;
  for (const char* line : PAGE_LINES) bytes += std::string(line) + "\r\n";
  return bytes;
}

}  // namespace

PageState ComparePage(const FileLayer& files, FolderHandle folder, const DirEntry& entry) {
  if (entry.isLink) return PS_LINK;
  std::string bytes;
  bool more;
  FileResult read = files.readFile(folder, entry, PAGE_READ_LIMIT, &bytes, &more);
  if (read == FE_LINK) return PS_LINK;
  if (read != FE_OK || more) return PS_OTHER;
  std::string page = PageBytes();
  if (bytes == page) return PS_WHOLE;
  return page.compare(0, bytes.size(), bytes) == 0 ? PS_CUT_SHORT : PS_OTHER;
}
