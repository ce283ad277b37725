// What the file layer and the Linux command line both read of the system's
// mount tables: their escaped fields, and a table's whole text.
#pragma once
#include <string>

// A field as the mount tables write it, with space, tab, newline and
// backslash as \ooo, back in plain bytes.
std::string UnescapedMountField(const std::string& field);
// The rest of an open file's text, read to its end (what a read gave before
// a failure, if one comes). *error, when given, is the failed read's errno,
// or 0 when the text was read to its end.
std::string ReadWholeText(int fd, int* error = nullptr);
