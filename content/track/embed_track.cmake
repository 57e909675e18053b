# Turns the track-piece layout files under content/track into one C++ source holding their bytes
# and their paths relative to content/track ("A/A03b.txt"), so the game carries its pieces and
# needs no data folder. Run by content/CMakeLists.txt as
#   cmake -DOUT=<file.cpp> -DBASE=<content/track> -DINPUTS=<file>|<file>... -P embed_track.cmake
# Bytes, not a string literal: any content (quotes, backslashes) survives unchanged.
if(NOT OUT OR NOT BASE)
  message(FATAL_ERROR "embed_track: OUT and BASE must be set")
endif()
string(REPLACE "|" ";" inputs "${INPUTS}")
list(SORT inputs)

set(arrays "")
set(paths "")
set(sizes "")
set(pointers "")
set(count 0)
foreach(input IN LISTS inputs)
  if(NOT EXISTS "${input}")
    message(FATAL_ERROR "embed_track: ${input} does not exist")
  endif()
  file(RELATIVE_PATH path "${BASE}" "${input}")
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){64})" "\\1\n    " bytes "${bytes}")
  # A zero-length array is ill-formed; an empty file still gets one unused byte.
  string(APPEND arrays "// ${path}\nconstexpr unsigned char kFile${count}[] = {\n    ${bytes}0x00};\n\n")
  string(APPEND paths "    \"${path}\",\n")
  string(APPEND sizes "    ${size},\n")
  string(APPEND pointers "    kFile${count},\n")
  math(EXPR count "${count} + 1")
endforeach()

# With no file at all the tables would be empty and an index test always false, which warnings
# as errors refuse; that case gets functions that return nothing.
if(count EQUAL 0)
  set(tables "")
  set(functions "size_t FileCount() { return 0; }
std::string_view FilePath(size_t) { return {}; }
std::string_view FileText(size_t) { return {}; }
")
else()
  set(tables "constexpr const char* kPaths[] = {\n${paths}};\nconstexpr size_t kSizes[] = {\n${sizes}};\nconstexpr const unsigned char* kBytes[] = {\n${pointers}};\n")
  set(functions "size_t FileCount() { return ${count}; }
std::string_view FilePath(size_t index) { return index < ${count} ? kPaths[index] : \"\"; }
std::string_view FileText(size_t index) {
  if (index >= ${count}) return {};
  return {reinterpret_cast<const char*>(kBytes[index]), kSizes[index]};
}
")
endif()

set(content "// Generated from content/track/*/*.txt by content/track/embed_track.cmake; edit those files.
#include <cstddef>
#include <string_view>

namespace vx::track_data {
size_t FileCount();
std::string_view FilePath(size_t index);
std::string_view FileText(size_t index);
}  // namespace vx::track_data

namespace {

${arrays}${tables}
}  // namespace

namespace vx::track_data {
${functions}}  // namespace vx::track_data
")

# Rewriting an unchanged file would rebuild and relink everything that depends on it.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
