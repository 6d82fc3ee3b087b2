// What the plug-in adds to the host's language: every method paired with its
// declaration text, in the order the host lists them, and the two classes.
#include "plugin/registration.h"

#include "currency/currency_formatter.h"
#include "localeinfo/localeinfo.h"
#include "plugin/host_binding.h"

namespace {

template <typename Fn>
RecordWord Word(Fn* function) {
  return reinterpret_cast<RecordWord>(function);
}

RecordWord Word(const char* text) { return reinterpret_cast<RecordWord>(text); }

MethodEntry Entry(RecordWord function, const char* declaration) {
  return MethodEntry{function, 0, Word(declaration), 0};
}

}  // namespace

MethodEntry gGlobalMethods[3] = {
    Entry(Word(&GetLabelString), "GetLabelString(labelNumber as Integer) as String"),
    Entry(Word(&GetLabelColor), "GetLabelColor(labelNumber as Integer) as Color"),
    Entry(Word(&GetSystemEncoding), "GetSystemEncoding as Integer"),
};

MethodEntry gLocaleInfoMethods[25] = {
    Entry(Word(&LocaleComputerName), "ComputerName() as String"),
    Entry(Word(&LocaleUserName), "UserName(useShortName as Boolean) as String"),
    Entry(Word(&LocaleLocationGMTDelta), "LocationGMTDelta as Integer"),
    Entry(Word(&LocaleLocationDlsFlag), "LocationDlsFlag as Boolean"),
    Entry(Word(&LocaleLocationLatitude), "LocationLatitude as Double"),
    Entry(Word(&LocaleLocationLongitude), "LocationLongitude as Double"),
    Entry(Word(&LocaleIsMetric), "IsMetric as Boolean"),
    Entry(Word(&LocaleDayName), "DayName(dayNumber as Integer) as String"),
    Entry(Word(&LocaleDayNameAbbrev), "DayNameAbbrev(dayNumber as Integer) as String"),
    Entry(Word(&LocaleMonthName), "MonthName(monthNumber as Integer) as String"),
    Entry(Word(&LocaleMonthNameAbbrev), "MonthNameAbbrev(monthNumber as Integer) as String"),
    Entry(Word(&LocaleDateSeparator), "DateSeparator() as String"),
    Entry(Word(&LocaleDecimalPoint), "DecimalPoint() as String"),
    Entry(Word(&LocaleThousandsSeparator), "ThousandsSeparator() as String"),
    Entry(Word(&LocaleTimeZoneName), "TimeZoneName() as String"),
    Entry(Word(&LocaleAMDesignator), "AMDesignator() as String"),
    Entry(Word(&LocalePMDesignator), "PMDesignator() as String"),
    Entry(Word(&LocaleLocaleName), "LocaleName() as String"),
    Entry(Word(&LocaleLanguageCode), "LanguageCode() as String"),
    Entry(Word(&LocaleCountryCode), "CountryCode() as String"),
    Entry(Word(&LocaleShortDateFormat), "ShortDateFormat() as String"),
    Entry(Word(&LocaleLongDateFormat), "LongDateFormat() as String"),
    Entry(Word(&LocaleTimeFormat), "TimeFormat() as String"),
    Entry(Word(&LocaleFirstDayOfWeek), "FirstDayOfWeek() as Integer"),
    Entry(Word(&LocaleListSeparator), "ListSeparator() as String"),
};

MethodEntry gCurrencyFormatterMethods[13] = {
    Entry(Word(&CurrencyPositiveCurrencyFormat), "PositiveCurrencyFormat() as String"),
    Entry(Word(&CurrencyNegativeCurrencyFormat), "NegativeCurrencyFormat() as String"),
    Entry(Word(&CurrencyCurrencyCode), "CurrencyCode() as String"),
    Entry(Word(&CurrencyCurrencySymbol), "CurrencySymbol() as String"),
    Entry(Word(&CurrencyPositiveCurrencySymbolLeads), "PositiveCurrencySymbolLeads() as Boolean"),
    Entry(Word(&CurrencyNegativeCurrencySymbolLeads), "NegativeCurrencySymbolLeads() as Boolean"),
    Entry(Word(&CurrencyNegativeSign), "NegativeSign() as String"),
    Entry(Word(&CurrencyPositiveSign), "PositiveSign() as String"),
    Entry(Word(&CurrencyDecimalPoint), "DecimalPoint() as String"),
    Entry(Word(&CurrencyThousandsSeparator), "ThousandsSeparator() as String"),
    Entry(Word(&CurrencyFormat), "Format(value as Double) as String"),
    Entry(Word(&CurrencyFormatWithPatterns),
          "Format(value as Double, positiveFormat as String,negativeFormat as String) as String"),
    Entry(Word(&CurrencyCurrencyDigits), "CurrencyDigits() as Integer"),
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
  definition.classMethodCount = sizeof gLocaleInfoMethods / sizeof gLocaleInfoMethods[0];
  return definition;
}

ClassDefinition CurrencyFormatterDefinition(void) {
  ClassDefinition definition{};
  definition.version = kPluginInterfaceVersion;
  definition.name = Word("CurrencyFormatter");
  definition.dataSize = sizeof(CurrencyFormatterData);
  definition.constructor = Word(&CurrencyFormatterConstructor);
  definition.destructor = Word(&CurrencyFormatterDestructor);
  definition.instanceMethods = Word(&gCurrencyFormatterMethods[0]);
  definition.instanceMethodCount = sizeof gCurrencyFormatterMethods / sizeof gCurrencyFormatterMethods[0];
  return definition;
}

}  // namespace

ClassDefinition gLocaleInfoClass = LocaleInfoDefinition();
ClassDefinition gCurrencyFormatterClass = CurrencyFormatterDefinition();

void RegistrationResetForTests(void) {
  gLocaleInfoClass.dataOffset = 0;
  gCurrencyFormatterClass.dataOffset = 0;
}

void RegisterEverything(double hostVersion) {
  for (MethodEntry& entry : gGlobalMethods) HostRegisterMethod(&entry);
  // Hosts before 2006.0 do not understand these class records.
  if (hostVersion < 2006.0) return;
  HostRegisterClass(&gLocaleInfoClass);
  HostRegisterClass(&gCurrencyFormatterClass);
}
