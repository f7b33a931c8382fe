#pragma once
// What happened in a session, one event a line, inferred from the game state
// after each tick.

#include <cstdint>
#include <string>

struct DriverEvent {
  uint32_t tick = 0;
  std::string what;
  std::string fields;  // the further members of the JSON object, already written

  // {"tick":T,"what":"...",<fields>}
  std::string JsonLine() const;
};

// Writes JSON members into a DriverEvent's fields.
class EventFields {
 public:
  EventFields& Number(const char* name, int64_t value);
  EventFields& Text(const char* name, const std::string& value);
  EventFields& Cell(const char* name, int column, int row);
  EventFields& Flag(const char* name, bool value);
  const std::string& Str() const { return text; }

 private:
  void Name(const char* name);
  std::string text;
};
