// REALPluginMain: the host calls it once, right after loading the library.
#include "plugin/entry.h"

#include "binding/host_binding.h"
#include "binding/startup.h"
#include "plugin/classes.h"

extern "C" PLUGIN_EXPORT void HOST_CALL REALPluginMain(HostResolver resolver) {
  HostSetResolver(resolver);
  HostRegisterPluginVersion(kPluginInterfaceVersion);
  const double hostVersion = HostGetRBVersion();
  ProbeSystem();
  HostBindStringServices();
  RegisterEverything(hostVersion);
}

// Each module with process-wide state resets its own.
void PluginResetForTests(void) {
  HostBindingResetForTests();
  StartupResetForTests();
  RegistrationResetForTests();
}
