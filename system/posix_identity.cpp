// The computer's and the user's names on Linux: GetComputerName from
// gethostname, GetUserName and GetUserNameEx's display name from the
// effective user's entry in the password database. Names are system text,
// in LC_CTYPE's codeset: the ANSI calls hand out the bytes, the wide ones
// decode them; the buffer rules are Windows' (buffer_rules.h).
//
// Plug-in code: no exceptions, no allocation, fixed buffers only; every
// failure is reported the way Windows reports it (FALSE).
#include <locale.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>

#include "system/buffer_rules.h"
#include "system/posix_category_text.h"
#include "system/posix_identity.h"
#include "system/posix_library.h"
#include "system/system.h"

namespace {

// MAX_COMPUTERNAME_LENGTH: the NetBIOS name, up to the first dot, at most 15.
constexpr size_t kComputerNameMax = 15;

bool ReadComputerName(char (&name)[kComputerNameMax + 1]) {
  char host[256];
  if (gethostname(host, sizeof host) != 0) return false;
  host[sizeof host - 1] = '\0';
  size_t n = 0;
  while (n < kComputerNameMax && host[n] != '\0' && host[n] != '.') ++n;
  std::memcpy(name, host, n);
  name[n] = '\0';
  return true;
}

PosixAccountLookup gAccountLookup = getpwuid_r;

// The effective user's account record; the strings live in `storage`.
bool ReadAccount(passwd* account, char* storage, size_t size) {
  passwd* found = nullptr;
  return gAccountLookup(geteuid(), account, storage, size, &found) == 0 && found != nullptr &&
         account->pw_name != nullptr;
}

constexpr size_t kAccountStorage = 16384;

// The full name: the GECOS field up to its first comma.
void CopyFullName(const passwd& account, char* out, size_t size) {
  const char* gecos = account.pw_gecos != nullptr ? account.pw_gecos : "";
  size_t n = 0;
  while (n + 1 < size && gecos[n] != '\0' && gecos[n] != ',') ++n;
  std::memcpy(out, gecos, n);
  out[n] = '\0';
}

template <typename Char>
SysBool AnswerName(const char* name, Char* buffer, uint32_t* size, bool countTerminator) {
  const PosixCategoryText text{name, LC_CTYPE, kPosixProcessLocale};
  return SysAnswerName(PosixTextFor(&text, buffer), buffer, size, countTerminator);
}

template <typename Char>
SysBool AnswerComputerName(Char* buffer, uint32_t* size) {
  char name[kComputerNameMax + 1];
  if (size == nullptr || !ReadComputerName(name)) return 0;
  return AnswerName(name, buffer, size, false);
}

template <typename Char>
SysBool AnswerUserName(Char* buffer, uint32_t* size) {
  passwd account;
  char storage[kAccountStorage];
  if (size == nullptr || !ReadAccount(&account, storage, sizeof storage)) return 0;
  return AnswerName(account.pw_name, buffer, size, true);  // this call counts the terminator
}

}  // namespace

SysBool SYS_WINAPI PosixGetComputerNameW(char16_t* buffer, uint32_t* size) { return AnswerComputerName(buffer, size); }

SysBool SYS_WINAPI PosixGetUserNameW(char16_t* buffer, uint32_t* size) { return AnswerUserName(buffer, size); }

uint8_t SYS_WINAPI PosixGetUserNameExW(int32_t nameFormat, char16_t* buffer, uint32_t* size) {
  passwd account;
  char storage[kAccountStorage];
  char fullName[1024];
  if (nameFormat != kNameDisplay || size == nullptr || !ReadAccount(&account, storage, sizeof storage))
    return 0;
  CopyFullName(account, fullName, sizeof fullName);
  if (fullName[0] == '\0') return 0;  // an account without a full name has no display name
  return AnswerName(fullName, buffer, size, false) != 0 ? 1 : 0;
}

void PosixSetAccountLookupForTests(PosixAccountLookup lookup) {
  gAccountLookup = lookup != nullptr ? lookup : getpwuid_r;
}

SysBool SysGetComputerNameA(char* buffer, uint32_t* size) { return AnswerComputerName(buffer, size); }

SysBool SysGetUserNameA(char* buffer, uint32_t* size) { return AnswerUserName(buffer, size); }
