// REALPluginMain: the host calls it once, right after loading the library.
#include "plugin/entry.h"

#include "plugin/host_binding.h"
#include "plugin/registration.h"
#include "plugin/startup.h"

extern "C" PLUGIN_EXPORT void HOST_CALL REALPluginMain(HostResolver resolver) {
  HostSetResolver(resolver);
  HostRegisterPluginVersion(kPluginInterfaceVersion);
  const double hostVersion = HostGetRBVersion();
  ProbeSystem();
  HostBindStringServices();
  RegisterEverything(hostVersion);
}

void PluginResetForTests(void) {
  HostResetBindings();
  gWideEntryPoints.getUserNameW = nullptr;
  gWideEntryPoints.getComputerNameW = nullptr;
  gWideEntryPoints.getLocaleInfoW = nullptr;
  gDisplayNameSupported = false;
  // A fresh library has word 4 of both definitions still zero.
  gLocaleInfoClass.dataOffset = 0;
  gCurrencyFormatterClass.dataOffset = 0;
}
