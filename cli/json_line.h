// One JSON object on one line, built field by field. Strings are written as
// valid JSON whatever bytes they hold: control characters escaped, bytes
// that are not UTF-8 replaced by U+FFFD.
#pragma once
#include <string>
#include <vector>

class JsonLine {
 public:
  JsonLine& Field(const std::string& key, const std::string& value);
  JsonLine& Field(const std::string& key, const std::vector<std::string>& values);
  // true or false; named apart, so that a string literal never reads as a bool.
  JsonLine& Flag(const std::string& key, bool value);
  // The object, without a line end.
  std::string Text() const { return "{" + body_ + "}"; }

 private:
  void Key(const std::string& key);
  std::string body_;
};

// value as a JSON string, quotes included.
std::string JsonString(const std::string& value);
