# Object lines: extent, box and pen walk by direction, arcs, hit tests, editing, colours and
# attributes on objects of chosen sizes, and adding, failing to add and re-encoding real designs
# loaded through zvTap.so by the real binder.
zv_add_test(NAME test_emb_lines PREFIX "emb_lines."
  SOURCES EmbLinesTest.cpp LineTestSupport.h LayoutObjectTestSupport.h
  LIBS zv_lan_lettering_model zv_formats zv_test_support)
add_dependencies(test_emb_lines zvTap ptncodec emfcodec)
target_compile_definitions(test_emb_lines PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
