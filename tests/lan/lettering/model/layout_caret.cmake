# The caret of the layout view's selection marks; picked with ctest -R layout_caret.
zv_add_test(NAME test_layout_caret PREFIX "layout_caret."
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LayoutCaretTest.cpp
  LIBS zv_lan_lettering_model)
