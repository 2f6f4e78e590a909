# The pitch dialog's rules: the number test, millimetres and inches to tenths, the texts shown
# back and what each change of the pitch text does.
zv_add_test(NAME test_layout_pitch PREFIX "layout_pitch."
  SOURCES LayoutPitchTest.cpp
  LIBS zv_lan_lettering_model)
