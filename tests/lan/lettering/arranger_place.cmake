# Placing designs and letters in the layout window: typed letters from a letters folder the
# test writes, Backspace and undo, Import, drops, the file list and the file pane's stored
# folders; the real zvTap.so through the real binder, offscreen.
zv_add_test(NAME test_arranger_place QT PREFIX "arranger_place."
  SOURCES ArrangerPlaceTest.cpp ArrangerProbe.h
  LIBS zv_lan_lettering zv_test_support)
add_dependencies(test_arranger_place zvTap)
# The boxes the layout shows are answered through the shared window helpers, which name lrelease.
target_compile_definitions(test_arranger_place PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>"
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>")
