#include "platform/LocaleUtf8.h"

#ifndef _WIN32
#include <clocale>
#include <cstring>
#include <langinfo.h>
#endif

void UsarCaracteresUtf8()
{
#ifndef _WIN32
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}
