// The classes the plug-in adds to the host's language, in the order the host
// gets them, after the global methods. Each class brings its own table of
// methods (its folder's registration.cpp); a class is added by adding its
// row here.
#include "plugin/classes.h"

#include "binding/host_binding.h"
#include "currency/registration.h"
#include "localeinfo/registration.h"

namespace {

ClassDefinition* const kClasses[] = {
    &gLocaleInfoClass,
    &gCurrencyFormatterClass,
    &gLocaleFormatterClass,
};

}  // namespace

void RegistrationResetForTests(void) {
  for (ClassDefinition* definition : kClasses) definition->dataOffset = 0;
}

void RegisterEverything(double hostVersion) {
  RegisterGlobalMethods();
  // Hosts before 2006.0 do not understand these class records.
  if (hostVersion < 2006.0) return;
  for (ClassDefinition* definition : kClasses) HostRegisterClass(definition);
}
