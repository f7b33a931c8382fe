/*
 * Builds one JSON object per event as text. The EventFields writers chain to collect members
 * without outer braces, and JsonLine puts that text, once held in fields, after tick and what.
 */
#include "event_log.h"

std::string DriverEvent::JsonLine() const {
  std::string line = "{\"tick\":" + std::to_string(tick) + ",\"what\":\"" + what + "\"";
  if (!fields.empty()) {
    line += ',';
    line += fields;
  }
  line += '}';
  return line;
}

// The comma goes before a member, so the first gets none: two numbers give "a":1,"b":2. Writers
// call this before adding their value.
void EventFields::Name(const char* name) {
  if (!text.empty()) {
    text += ',';
  }
  text += '"';
  text += name;
  text += "\":";
}

EventFields& EventFields::Number(const char* name, int64_t value) {
  Name(name);
  text += std::to_string(value);
  return *this;
}

EventFields& EventFields::Text(const char* name, const std::string& value) {
  Name(name);
  text += '"';
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      text += '\\';
    }
    text += c;
  }
  text += '"';
  return *this;
}

EventFields& EventFields::Cell(const char* name, int column, int row) {
  Name(name);
  text += '[' + std::to_string(column) + ',' + std::to_string(row) + ']';
  return *this;
}

EventFields& EventFields::Flag(const char* name, bool value) {
  Name(name);
  text += value ? "true" : "false";
  return *this;
}
