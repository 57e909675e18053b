// CallNotifications: the reminder the device shows some days after the last start. At every
// start it cancels the one set at the start before and sets a new one (id 1), a few days ahead
// on a day the weekday table allows, at that day's time, repeating every as many days.
// DayOfWeek is one entry of that table, Monday first. The table is scene content.
// Owns the table and the last computed delay. Lifetime: one, on the main page's object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

struct DayOfWeek {
  std::string dayName;      // a label for the designers
  bool alowRemind = false;  // a reminder may fall on this day
  std::string time;         // "HH:MM"; what does not parse is midnight
};

class CallNotifications : public engine::ComponentT<CallNotifications> {
 public:
  const char* TypeName() const override { return "CallNotifications"; }
  void Start() override;  // the reminder, once per start of the game

  // Entries passed over from the day `d` names (1 Monday ... 7 Sunday; 8 and more wrap) to the
  // first that allows a reminder.
  int CountToDate(int minDateRemind) const;
  // The time of day of entry `index` (wrapping within the week) less the current time of day,
  // in seconds; may be negative.
  int SecondOnDate(int index) const;
  // The delay the start sets, from today's weekday and the table.
  int64_t ComputeDelay() const;

  std::vector<DayOfWeek> dayOfWeek;
  int minDate = 4;
  int64_t timeDelay = 0;
  bool loopRemind = true;
};
