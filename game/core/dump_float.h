// How the --dump file writes a float: through its shortest decimal form, so 0.78f dumps as 0.78
// (widened as is it would be 0.7799999713897705), which is what a reader of the dump compares
// against. Shared by every part that dumps its fields.
#pragma once

#include <charconv>

inline double DumpFloat(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = 0;
  // from_chars, unlike strtod, ignores the process locale's decimal separator.
  std::from_chars(text, written.ptr, result);
  return result;
}
