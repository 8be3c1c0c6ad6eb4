// A letter writer for the tests: it writes what the record held to the file
// named by ENVELOPIA_FAKE_LETTER_LOG, one item a line, so that a test can see
// what crossed. Built as libpenwright.so and libquillworks.so (entry names
// by the FAKE_ENTRY definition).
#include "common/LetterWriterInterface.h"

#include <cstdio>
#include <cstdlib>

namespace {

void put(std::FILE *out, const char *label, const char *text)
{
    std::fprintf(out, "%s=%s\n", label, text ? text : "");
}

} // namespace

extern "C" __attribute__((visibility("default"))) void FAKE_ENTRY(const TInterFaceRec *record)
{
    const char *path = std::getenv("ENVELOPIA_FAKE_LETTER_LOG");
    if (!path || !record)
        return;
    std::FILE *out = std::fopen(path, "a");
    if (!out)
        return;
    put(out, "entry", FAKE_ENTRY_NAME);
    for (int i = 0; i < 5; ++i)
        put(out, "return", record->returnLines[i]);
    for (int i = 0; i < 5; ++i)
        put(out, "delivery", record->deliveryLines[i]);
    for (int i = 0; i < 5; ++i)
        put(out, "further", record->furtherDeliveryLines[i]);
    std::fprintf(out, "mode=%d\n", record->mode);
    put(out, "text", record->text);
    std::fclose(out);
}
