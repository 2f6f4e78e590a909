# Edit actions and the undo history: the history alone with counting actions, and every kind of
# action undone and redone on real lines, with designs loaded through the real zvTap.so where
# loading matters, outline-font characters through emfcodec.so.
zv_add_test(NAME test_undo PREFIX "undo."
  SOURCES UndoTest.cpp LineTestSupport.h
  LIBS zv_lan_lettering_model zv_sample_files zv_test_support)
add_dependencies(test_undo zvTap emfcodec)
target_compile_definitions(test_undo PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
