# Registration of designs for production: the rules without a window, and the window opened
# from a real viewer over real files.
zv_add_test(NAME test_production_registration PREFIX "production."
  SOURCES DesignRegistrationTest.cpp
  LIBS zv_lan_production_model)

zv_add_test(NAME test_production_registration_window QT PREFIX "production."
  SOURCES RegistrationWindowTest.cpp
  LIBS zv_lan_wiring zv_test_support Qt6::Test)
target_compile_definitions(test_production_registration_window PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>")
