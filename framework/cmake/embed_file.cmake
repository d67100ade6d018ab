# Writes a C++ source that holds a file's bytes as an array, so the program carries
# the file inside itself. Run as: cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P
# Defines `std::span<const std::byte> framework::detail::<FUNCTION>()`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "embed_file: ${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the list into lines of 32 bytes so the source stays readable to tools.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated at build time from ${name}; do not edit.\n"
  "#include <cstddef>\n#include <span>\n\n"
  "namespace framework::detail {\nnamespace {\n"
  "alignas(16) const unsigned char bytes[] = {\n${bytes}\n};\n"
  "} // namespace\n\n"
  "std::span<const std::byte> ${FUNCTION}() { return std::as_bytes(std::span(bytes)); }\n\n"
  "} // namespace framework::detail\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
