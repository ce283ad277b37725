// Entries named by a path below a root, reached through a file layer by
// the walk the layer asks for: the root opened, each folder on the way
// listed and opened by its name exactly as listed. For making and checking
// fixtures only; the core never names an entry by a path.
// relative: names joined by '/' ("" is the root itself where a folder is
// meant). A name on the way that is not listed is FE_PATH_NOT_FOUND, the
// last one FE_NOT_FOUND.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/file_layer.h"

FileResult ListAt(const FileLayer& files, const std::string& root, const std::string& relative,
                  std::vector<DirEntry>* entries);
// The entry as its folder lists it.
FileResult EntryAt(const FileLayer& files, const std::string& root, const std::string& relative, DirEntry* entry);
FileResult MakeFolderAt(const FileLayer& files, const std::string& root, const std::string& relative);
// A new file with these lines, each written as writeLine writes it.
FileResult MakeFileAt(const FileLayer& files, const std::string& root, const std::string& relative,
                      const std::vector<std::string>& lines = {});
// A listed file emptied and given these lines.
FileResult RewriteFileAt(const FileLayer& files, const std::string& root, const std::string& relative,
                         const std::vector<std::string>& lines);
FileResult SetAttributesAt(const FileLayer& files, const std::string& root, const std::string& relative,
                           std::uint32_t attributes);
// A file or a link.
FileResult DeleteAt(const FileLayer& files, const std::string& root, const std::string& relative);
FileResult RemoveFolderAt(const FileLayer& files, const std::string& root, const std::string& relative);
FileResult ReadAt(const FileLayer& files, const std::string& root, const std::string& relative, std::size_t limit,
                  std::string* bytes, bool* more = nullptr);
