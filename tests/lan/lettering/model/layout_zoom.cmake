# The layout view's zoom steps and zoom all; picked with ctest -R layout_zoom.
zv_add_test(NAME test_layout_zoom PREFIX "layout_zoom."
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LayoutZoomTest.cpp
  LIBS zv_lan_lettering_model)
