// The global methods and LocaleInfo's class-level methods, each paired with
// its declaration text, and the LocaleInfo class. Each table is as long as
// its rows: a method is added by adding its row at the end (the host keeps
// the order of the rows), and the counts the host is given are computed.
#include "localeinfo/registration.h"

#include <iterator>

#include "binding/host_binding.h"
#include "binding/method_table.h"
#include "localeinfo/localeinfo.h"

MethodEntry gGlobalMethods[] = {
    Method(Word(&GetLabelString), "GetLabelString(labelNumber as Integer) as String"),
    Method(Word(&GetLabelColor), "GetLabelColor(labelNumber as Integer) as Color"),
    Method(Word(&GetSystemEncoding), "GetSystemEncoding as Integer"),
};

MethodEntry gLocaleInfoMethods[] = {
    Method(Word(&locale_info::ComputerName), "ComputerName() as String"),
    Method(Word(&locale_info::UserName), "UserName(useShortName as Boolean) as String"),
    Method(Word(&locale_info::LocationGMTDelta), "LocationGMTDelta as Integer"),
    Method(Word(&locale_info::LocationDlsFlag), "LocationDlsFlag as Boolean"),
    Method(Word(&locale_info::LocationLatitude), "LocationLatitude as Double"),
    Method(Word(&locale_info::LocationLongitude), "LocationLongitude as Double"),
    Method(Word(&locale_info::IsMetric), "IsMetric as Boolean"),
    Method(Word(&locale_info::DayName), "DayName(dayNumber as Integer) as String"),
    Method(Word(&locale_info::DayNameAbbrev), "DayNameAbbrev(dayNumber as Integer) as String"),
    Method(Word(&locale_info::MonthName), "MonthName(monthNumber as Integer) as String"),
    Method(Word(&locale_info::MonthNameAbbrev), "MonthNameAbbrev(monthNumber as Integer) as String"),
    Method(Word(&locale_info::DateSeparator), "DateSeparator() as String"),
    Method(Word(&locale_info::DecimalPoint), "DecimalPoint() as String"),
    Method(Word(&locale_info::ThousandsSeparator), "ThousandsSeparator() as String"),
    Method(Word(&locale_info::TimeZoneName), "TimeZoneName() as String"),
    Method(Word(&locale_info::AMDesignator), "AMDesignator() as String"),
    Method(Word(&locale_info::PMDesignator), "PMDesignator() as String"),
    Method(Word(&locale_info::LocaleName), "LocaleName() as String"),
    Method(Word(&locale_info::LanguageCode), "LanguageCode() as String"),
    Method(Word(&locale_info::CountryCode), "CountryCode() as String"),
    Method(Word(&locale_info::ShortDateFormat), "ShortDateFormat() as String"),
    Method(Word(&locale_info::LongDateFormat), "LongDateFormat() as String"),
    Method(Word(&locale_info::TimeFormat), "TimeFormat() as String"),
    Method(Word(&locale_info::FirstDayOfWeek), "FirstDayOfWeek() as Integer"),
    Method(Word(&locale_info::ListSeparator), "ListSeparator() as String"),
};

namespace {

// Every word the host does not need stays zero, word 4 included until the host
// writes the instance-data offset there.
ClassDefinition LocaleInfoDefinition(void) {
  ClassDefinition definition{};
  definition.version = kPluginInterfaceVersion;
  definition.name = Word("LocaleInfo");
  definition.dataSize = 4;
  definition.classMethods = Word(&gLocaleInfoMethods[0]);
  definition.classMethodCount = std::size(gLocaleInfoMethods);
  return definition;
}

}  // namespace

ClassDefinition gLocaleInfoClass = LocaleInfoDefinition();

void RegisterGlobalMethods(void) {
  for (MethodEntry& entry : gGlobalMethods) HostRegisterMethod(&entry);
}
