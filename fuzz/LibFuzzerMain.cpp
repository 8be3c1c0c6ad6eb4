// libFuzzer's entry for one target, chosen when the executable is built
// (ENVELOPIA_FUZZ_TARGET names the function of FuzzTargets.h).
#include "FuzzTargets.h"

#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return envelopia::fuzz::ENVELOPIA_FUZZ_TARGET(data, size);
}
