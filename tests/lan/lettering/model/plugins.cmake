# Binding the codec plug-ins: the real binder and dlopen on the fake plug-ins.
zv_add_test(NAME test_lan_lettering_plugins
  SOURCES PluginBindingTest.cpp PluginCallsTest.cpp PluginTestSupport.h
  LIBS zv_lan_lettering_model zv_fake_plugins zv_test_support)
add_dependencies(test_lan_lettering_plugins zv_fake_plugins_built)
