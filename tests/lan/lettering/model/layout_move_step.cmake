# The layout window's view-move step: the texts its edit takes and the step they give.
zv_add_test(NAME test_layout_move_step PREFIX "layout_move_step."
  SOURCES LayoutMoveStepTest.cpp
  LIBS zv_lan_lettering_model)
