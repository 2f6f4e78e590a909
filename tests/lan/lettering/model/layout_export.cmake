# The layout as one design: the output list with and without the centre frame (objects of
# chosen sizes and real TAP designs loaded through zvTap.so), the return jump, the EPL pattern
# information and display pictures, and the colour-change squeeze of real files.
zv_add_test(NAME test_layout_export PREFIX "layout_export."
  SOURCES LayoutExportTest.cpp LineTestSupport.h LayoutObjectTestSupport.h
  LIBS zv_lan_lettering_model zv_formats zv_test_support)
add_dependencies(test_layout_export zvTap)
target_compile_definitions(test_layout_export PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
