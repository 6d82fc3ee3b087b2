// The account database as the posix layer reads it (posix_identity.cpp): the
// effective user's record, by getpwuid_r.
#pragma once

#include <pwd.h>
#include <stddef.h>
#include <sys/types.h>

// A reading of one account record, as getpwuid_r reads it: 0 and `*found`
// set to `record` where the account exists.
using PosixAccountLookup = int (*)(uid_t uid, passwd* record, char* storage, size_t size, passwd** found);

// Makes the layer read the account through `lookup` from now on; null puts
// getpwuid_r back. For tests of records this machine's accounts lack.
void PosixSetAccountLookupForTests(PosixAccountLookup lookup);
