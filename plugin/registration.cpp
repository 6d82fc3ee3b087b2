// What the plug-in adds to the host's language: every method paired with its
// declaration text, in the order the host lists them, and the two classes.
#include "plugin/registration.h"

#include <iterator>

#include "currency/currency_formatter.h"
#include "localeinfo/localeinfo.h"
#include "plugin/host_binding.h"

namespace {

// Turns an address into the integer form the records use. Because Fn is deduced, the same helper
// takes functions of every signature and also the first row of a method table, as the class
// definitions below need.
template <typename Fn>
RecordWord Word(Fn* function) {
  return reinterpret_cast<RecordWord>(function);
}

// A string literal or const char* fits the template equally well, and then the non-template
// overload wins. Only the address is kept, so the text has to live as long as the record; the
// literals in this file last for the whole program.
RecordWord Word(const char* text) { return reinterpret_cast<RecordWord>(text); }

// The parameter types of the function are gone once its address is a word, so the compiler cannot
// compare it with the declaration text. Whoever changes a method's parameters or result has to
// change its row as well, or the host will call it with the wrong arguments.
MethodEntry Entry(RecordWord function, const char* declaration) {
  return MethodEntry{function, 0, Word(declaration), 0};
}

}  // namespace

// RegisterEverything hands these rows to the host one at a time, while the two tables below reach
// it as an address and a count inside a class definition.
MethodEntry gGlobalMethods[] = {
    Entry(Word(&GetLabelString), "GetLabelString(labelNumber as Integer) as String"),
    Entry(Word(&GetLabelColor), "GetLabelColor(labelNumber as Integer) as Color"),
    Entry(Word(&GetSystemEncoding), "GetSystemEncoding as Integer"),
};

// These rows become class methods of LocaleInfo, called without an instance.
MethodEntry gLocaleInfoMethods[] = {
    Entry(Word(&locale_info::ComputerName), "ComputerName() as String"),
    Entry(Word(&locale_info::UserName), "UserName(useShortName as Boolean) as String"),
    Entry(Word(&locale_info::LocationGMTDelta), "LocationGMTDelta as Integer"),
    Entry(Word(&locale_info::LocationDlsFlag), "LocationDlsFlag as Boolean"),
    Entry(Word(&locale_info::LocationLatitude), "LocationLatitude as Double"),
    Entry(Word(&locale_info::LocationLongitude), "LocationLongitude as Double"),
    Entry(Word(&locale_info::IsMetric), "IsMetric as Boolean"),
    Entry(Word(&locale_info::DayName), "DayName(dayNumber as Integer) as String"),
    Entry(Word(&locale_info::DayNameAbbrev), "DayNameAbbrev(dayNumber as Integer) as String"),
    Entry(Word(&locale_info::MonthName), "MonthName(monthNumber as Integer) as String"),
    Entry(Word(&locale_info::MonthNameAbbrev), "MonthNameAbbrev(monthNumber as Integer) as String"),
    Entry(Word(&locale_info::DateSeparator), "DateSeparator() as String"),
    Entry(Word(&locale_info::DecimalPoint), "DecimalPoint() as String"),
    Entry(Word(&locale_info::ThousandsSeparator), "ThousandsSeparator() as String"),
    Entry(Word(&locale_info::TimeZoneName), "TimeZoneName() as String"),
    Entry(Word(&locale_info::AMDesignator), "AMDesignator() as String"),
    Entry(Word(&locale_info::PMDesignator), "PMDesignator() as String"),
    Entry(Word(&locale_info::LocaleName), "LocaleName() as String"),
    Entry(Word(&locale_info::LanguageCode), "LanguageCode() as String"),
    Entry(Word(&locale_info::CountryCode), "CountryCode() as String"),
    Entry(Word(&locale_info::ShortDateFormat), "ShortDateFormat() as String"),
    Entry(Word(&locale_info::LongDateFormat), "LongDateFormat() as String"),
    Entry(Word(&locale_info::TimeFormat), "TimeFormat() as String"),
    Entry(Word(&locale_info::FirstDayOfWeek), "FirstDayOfWeek() as Integer"),
    Entry(Word(&locale_info::ListSeparator), "ListSeparator() as String"),
};

// Format and Parse each have two rows, told apart by the parameters in the declaration text. Their
// C++ functions carry separate names, since Word(&f) could not deduce a type from an overloaded
// name.
MethodEntry gCurrencyFormatterMethods[] = {
    Entry(Word(&currency_formatter::PositiveCurrencyFormat), "PositiveCurrencyFormat() as String"),
    Entry(Word(&currency_formatter::NegativeCurrencyFormat), "NegativeCurrencyFormat() as String"),
    Entry(Word(&currency_formatter::CurrencyCode), "CurrencyCode() as String"),
    Entry(Word(&currency_formatter::CurrencySymbol), "CurrencySymbol() as String"),
    Entry(Word(&currency_formatter::PositiveCurrencySymbolLeads), "PositiveCurrencySymbolLeads() as Boolean"),
    Entry(Word(&currency_formatter::NegativeCurrencySymbolLeads), "NegativeCurrencySymbolLeads() as Boolean"),
    Entry(Word(&currency_formatter::NegativeSign), "NegativeSign() as String"),
    Entry(Word(&currency_formatter::PositiveSign), "PositiveSign() as String"),
    Entry(Word(&currency_formatter::DecimalPoint), "DecimalPoint() as String"),
    Entry(Word(&currency_formatter::ThousandsSeparator), "ThousandsSeparator() as String"),
    Entry(Word(&currency_formatter::Format), "Format(value as Double) as String"),
    Entry(Word(&currency_formatter::FormatWithPatterns),
          "Format(value as Double, positiveFormat as String,negativeFormat as String) as String"),
    Entry(Word(&currency_formatter::CurrencyDigits), "CurrencyDigits() as Integer"),
    Entry(Word(&currency_formatter::Parse), "Parse(text as String) as Double"),
    Entry(Word(&currency_formatter::ParseWithPatterns),
          "Parse(text as String, positiveFormat as String, negativeFormat as String) as Double"),
    Entry(Word(&currency_formatter::UseLocale), "UseLocale(localeName as String) as Boolean"),
    Entry(Word(&currency_formatter::UseCurrency),
          "UseCurrency(currencyCode as String, currencySymbol as String, currencyDigits as Integer) as Boolean"),
    Entry(Word(&currency_formatter::LocaleName), "LocaleName() as String"),
};

namespace {

// Every word the host does not need stays zero, word 4 included until the host
// writes the instance-data offset there.
ClassDefinition LocaleInfoDefinition(void) {
  // The empty braces do the zeroing; a plain local would leave the unassigned words indeterminate.
  ClassDefinition definition{};
  definition.version = kPluginInterfaceVersion;
  definition.name = Word("LocaleInfo");
  definition.dataSize = 4;
  // Words 23 and 24 receive the table, so the instance-method words 9 and 10 stay zero, and so do
  // the two hooks.
  definition.classMethods = Word(&gLocaleInfoMethods[0]);
  // Counts rows, not bytes: 25 here. The array's length is known only in this file, because the
  // header declares it without a bound.
  definition.classMethodCount = std::size(gLocaleInfoMethods);
  return definition;
}

ClassDefinition CurrencyFormatterDefinition(void) {
  ClassDefinition definition{};
  definition.version = kPluginInterfaceVersion;
  definition.name = Word("CurrencyFormatter");
  // Taken from the type, so a field added to CurrencyFormatterData enlarges the space requested
  // for each instance without an edit here.
  definition.dataSize = sizeof(CurrencyFormatterData);
  // Both hooks must keep the InstanceHook shape, one void* argument and the HOST_CALL convention,
  // because the stored word no longer carries a type.
  definition.constructor = Word(&currency_formatter::Constructor);
  definition.destructor = Word(&currency_formatter::Destructor);
  definition.instanceMethods = Word(&gCurrencyFormatterMethods[0]);
  definition.instanceMethodCount = std::size(gCurrencyFormatterMethods);
  return definition;
}

}  // namespace

// The host receives the addresses of these two objects and writes into them, so they are writable
// globals rather than constants or temporaries.
ClassDefinition gLocaleInfoClass = LocaleInfoDefinition();
ClassDefinition gCurrencyFormatterClass = CurrencyFormatterDefinition();

// Word 4 is the one word that changes after construction, so clearing it is enough and the
// definitions need not be rebuilt.
void RegistrationResetForTests(void) {
  gLocaleInfoClass.dataOffset = 0;
  gCurrencyFormatterClass.dataOffset = 0;
}

void RegisterEverything(double hostVersion) {
  // Iterates by reference so that the host gets the address of the table row itself, not of a copy
  // that dies with the loop pass. This runs before the version test: a host that reports 2005.5,
  // or one whose version counts as 0.0, still gets the three global methods but neither class.
  for (MethodEntry& entry : gGlobalMethods) HostRegisterMethod(&entry);
  // Hosts before 2006.0 do not understand these class records.
  if (hostVersion < 2006.0) return;
  // During these calls the host fills in dataOffset, which stays zero when the classes are
  // skipped.
  HostRegisterClass(&gLocaleInfoClass);
  HostRegisterClass(&gCurrencyFormatterClass);
}
