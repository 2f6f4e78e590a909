# Registration of designs for production: the rules without a window, and the window opened
# from a real viewer over real files.
zv_add_test(NAME test_production_registration PREFIX "production."
  SOURCES DesignRegistrationTest.cpp
  LIBS zv_lan_production_model)
