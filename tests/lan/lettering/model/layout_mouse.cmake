# The mouse editing's decisions without a window: the arch point's sizing cursor by angle, the
# running measure box and the rubber band's enclosure of whole lines; ctest -R layout_mouse.
zv_add_test(NAME test_layout_mouse PREFIX "layout_mouse."
  SOURCES LayoutMouseTest.cpp
  LIBS zv_lan_lettering_model)
