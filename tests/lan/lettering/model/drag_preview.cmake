# The drag preview of a line: outlines of a move, turn, bend, slant and scale, on objects of
# chosen sizes drawn on a recording canvas; ctest -R drag_preview.
zv_add_test(NAME test_drag_preview PREFIX "drag_preview."
  SOURCES DragPreviewTest.cpp LineTestSupport.h
  LIBS zv_lan_lettering_model)
