// The plug-in's only export, and the reset that lets tests start it afresh.
#pragma once

#include "binding/host_types.h"

#if defined(_WIN32)
#define PLUGIN_EXPORT __declspec(dllexport)
#else
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PLUGIN_EXPORT void HOST_CALL REALPluginMain(HostResolver resolver);

// Forgets the resolver, every bound slot and the start-up state, as in a
// freshly loaded library. For tests that start the plug-in more than once.
void PluginResetForTests(void);
