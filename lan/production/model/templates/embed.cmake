# Run as a script (cmake -DTEMPLATE_DIR=... -DOUTPUT=... -P embed.cmake): writes OUTPUT, a source
# that defines builtInReportTemplates() with the bytes of every *.sch file of TEMPLATE_DIR, each
# named "$" + its file name (the names carry no "$" here, so that no shell reads one).
file(GLOB files RELATIVE ${TEMPLATE_DIR} ${TEMPLATE_DIR}/*.sch)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS files)
  file(READ ${TEMPLATE_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const char template${index}[] = {${bytes}0};\n")
  string(APPEND entries "    {\"$${name}\", std::string_view(template${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(text "// Generated from the schema templates of lan/production/model/templates; do not edit.
#include \"lan/production/model/ReportTemplateBytes.h\"

#include <array>

namespace {
${arrays}
const std::array<BuiltInReportTemplate, ${index}> templates{{
${entries}}};
}  // namespace

std::span<const BuiltInReportTemplate> builtInReportTemplates() { return templates; }
")
file(WRITE ${OUTPUT} "${text}")
