# The layout view's ruler ticks; picked with ctest -R layout_ruler.
zv_add_test(NAME test_layout_ruler PREFIX "layout_ruler."
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LayoutRulerTest.cpp
  LIBS zv_lan_lettering_model)
