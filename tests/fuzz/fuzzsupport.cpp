#include "fuzzsupport.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "Broken promise: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The tests' time zone and locale, so that a finding replays as a test.
    setenv("TZ", "Europe/Paris", 1);
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // The code under test writes a critical diagnostic for every bad input; at
    // thousands of inputs a second they would only slow the run. A fatal
    // message still aborts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}
