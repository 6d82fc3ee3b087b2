// The three global methods and the two location methods: fixed answers kept
// for scripts written against hosts that offered them.
#include "localeinfo/localeinfo.h"

HostString HOST_CALL GetLabelString(HostInteger) { return nullptr; }
HostColor HOST_CALL GetLabelColor(HostInteger) { return 0; }
HostInteger HOST_CALL GetSystemEncoding(void) { return 0; }

double HOST_CALL locale_info::LocationLatitude(void) { return 0.0; }
double HOST_CALL locale_info::LocationLongitude(void) { return 0.0; }
