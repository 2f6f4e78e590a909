# Mouse editing in the layout view: selecting, moving, turning, bending and measuring lines
# with real mouse events on the offscreen window; ctest -R arranger_mouse.
zv_add_test(NAME test_arranger_mouse QT PREFIX "arranger_mouse."
  SOURCES ArrangerMouseTest.cpp ArrangerProbe.h model/LineTestSupport.h
  LIBS zv_lan_lettering zv_test_support)
add_dependencies(test_arranger_mouse zvTap)
target_compile_definitions(test_arranger_mouse PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
