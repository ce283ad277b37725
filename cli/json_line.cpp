#include "cli/json_line.h"

namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at text[i]; 0 when there is
// none, with *bad set to the bytes that one U+FFFD stands for (the longest
// start of a sequence, as Unicode recommends). Overlong forms, surrogates
// and values past U+10FFFF are not well-formed.
size_t Utf8SequenceLength(const std::string& text, size_t i, size_t* bad) {
  unsigned char c = (unsigned char)text[i];
  size_t length;
  unsigned int low = 0x80, high = 0xBF;  // range of the second byte
  *bad = 1;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return 0;
    unsigned char next = (unsigned char)text[i + k];
    if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xBFu)) return 0;
    *bad = k + 1;
  }
  return length;
}

}  // namespace

std::string JsonString(const std::string& value) {
  std::string out = "\"";
  for (size_t i = 0; i < value.size();) {
    unsigned char c = (unsigned char)value[i];
    size_t bad;
    size_t length = Utf8SequenceLength(value, i, &bad);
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

JsonLine& JsonLine::Field(const std::string& key, const std::vector<std::string>& values) {
  Key(key);
  body_ += "[";
  for (size_t i = 0; i < values.size(); ++i) body_ += (i ? ", " : "") + JsonString(values[i]);
  body_ += "]";
  return *this;
}
