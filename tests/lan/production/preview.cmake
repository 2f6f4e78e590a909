# The design previews of registration and the production design list.
zv_add_test(NAME test_production_preview_scale PREFIX "production."
  SOURCES PreviewScaleTest.cpp
  LIBS zv_lan_production_model)
