/*
 * Builds the object's members in body_, without the braces, which Text() adds on request. Key()
 * writes the separator and the name, so each Field or Flag calls it before appending its value.
 * JsonString() quotes names and values alike.
 */
#include "cli/json_line.h"

#include "text/utf8.h"

namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string JsonString(const std::string& value) {
  std::string out = "\"";
  for (size_t i = 0; i < value.size();) {
    unsigned char c = (unsigned char)value[i];
    size_t bad;
    size_t length = Utf8SequenceLength(value, i, &bad);
    // Length 0 means no valid sequence starts here: the next bad bytes become one U+FFFD.
    if (length == 0) {
      out += REPLACEMENT;
      i += bad;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20 || c == 0x7F) {
      const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out.append(value, i, length);
    }
    i += length;
  }
  return out + "\"";
}

void JsonLine::Key(const std::string& key) {
  if (!body_.empty()) body_ += ", ";
  body_ += JsonString(key) + ": ";
}

JsonLine& JsonLine::Field(const std::string& key, const std::string& value) {
  Key(key);
  body_ += JsonString(value);
  return *this;
}

JsonLine& JsonLine::Flag(const std::string& key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::Field(const std::string& key, const std::vector<std::string>& values) {
  Key(key);
  body_ += "[";
  for (size_t i = 0; i < values.size(); ++i) body_ += (i ? ", " : "") + JsonString(values[i]);
  body_ += "]";
  return *this;
}
