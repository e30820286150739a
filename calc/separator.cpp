#include "separator.h"

#include <langinfo.h>
#include <locale.h>

namespace crossover {
namespace {

char separator = '.';

}  // namespace

char DecimalSeparator() { return separator; }

void SetDecimalSeparator(char newSeparator) { separator = newSeparator; }

char UserLocaleDecimalSeparator()
{
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return '.';
    const char* point = nl_langinfo_l(RADIXCHAR, locale);
    const char result = (point != nullptr && point[0] != '\0' && point[1] == '\0') ? point[0] : '.';
    freelocale(locale);
    return result;
}

void ReadDecimalSeparatorFromLocale() { SetDecimalSeparator(UserLocaleDecimalSeparator()); }

}  // namespace crossover
