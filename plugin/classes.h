// The table of the classes: what the plug-in registers, in which order, and
// from which host version on (classes.cpp).
#pragma once

// Registers the global methods and, on hosts of version 2006.0 or later,
// every class of the table, in its order.
void RegisterEverything(double hostVersion);

// Puts every class definition back as built: word 4, which the host writes
// at registration, zero again, as in a freshly loaded library.
void RegistrationResetForTests(void);
