// Drive letters of the POSIX file layer: each letter stands for a folder, so
// that the immunize command runs against a temporary folder in host tests.
#pragma once
#include <string>

// Lets "L:/..." name paths below folder; an empty folder unmaps the letter.
// Letters compare without case, as drive letters do. An unmapped letter is a
// drive with nothing behind it.
void MapDriveToFolder(char letter, const std::string& folder);
