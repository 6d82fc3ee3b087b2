// Start-up state, written once by REALPluginMain and read-only afterwards.
#pragma once

#include "system/system.h"

// The optional entry points the probe found, each null where the system
// lacks it: the wide calls, and the name-based locale calls of Windows Vista
// on.
struct WideEntryPoints {
  SysGetUserNameWFn getUserNameW;
  SysGetComputerNameWFn getComputerNameW;
  SysGetLocaleInfoWFn getLocaleInfoW;
  SysGetLocaleInfoExFn getLocaleInfoEx;
  SysIsValidLocaleNameFn isValidLocaleName;
  SysGetDateFormatWFn getDateFormatW;
  SysGetTimeFormatWFn getTimeFormatW;
  SysGetDateFormatExFn getDateFormatEx;
  SysGetTimeFormatExFn getTimeFormatEx;
};

extern WideEntryPoints gWideEntryPoints;
extern bool gDisplayNameSupported;

// Probes the Windows version and resolves the optional entry points.
void ProbeSystem(void);

// Forgets the start-up state, as in a freshly loaded library.
void StartupResetForTests(void);
