#pragma once
// The fuzz targets, one per reader of outside files: each takes any bytes,
// must never crash, hang or leak, and checks a property where the format has
// one (what our writer writes, our reader reads back the same); a broken
// property aborts like a crash. libFuzzer drives each through its own
// executable (LibFuzzerMain.cpp); the tests replay every kept corpus file
// through the same functions.
#include <cstddef>
#include <cstdint>

namespace envelopia::fuzz {

using Target = int (*)(const uint8_t *data, size_t size);

int letterFiles(const uint8_t *data, size_t size);  // rich text and the letter's pictures
int addressBook(const uint8_t *data, size_t size);  // address books and the return-address file
int envelopeData(const uint8_t *data, size_t size); // envelope data files and envelope layouts
int labelData(const uint8_t *data, size_t size);    // label data files and label layouts
int profile(const uint8_t *data, size_t size);      // the configuration and settings files
int printerSettings(const uint8_t *data, size_t size); // PrnInit.dat, PrnDrvN.dat, applied to a printer
int recentBooks(const uint8_t *data, size_t size);  // the recently used books list
int logo(const uint8_t *data, size_t size);         // logo pictures, whole and as thumbnails
int import(const uint8_t *data, size_t size);       // delimited and fixed text files, with detection
int vcard(const uint8_t *data, size_t size);        // vCard files
int sheetCatalogue(const uint8_t *data, size_t size); // label templates and the sheet catalogue's own file
int serverAnswers(const uint8_t *data, size_t size);  // a contacts server's multi-status answers
int serverState(const uint8_t *data, size_t size);    // a server book's state file and the accepted keys
int serverCards(const uint8_t *data, size_t size);    // a server's card with an entry's edit written into it

struct NamedTarget {
    const char *name; // also the corpus folder: fuzz/corpus/<name>
    Target target;
};

inline constexpr NamedTarget kTargets[] = {
    {"letters", letterFiles}, {"address-book", addressBook}, {"envelope-data", envelopeData},
    {"label-data", labelData}, {"profile", profile},         {"printer-settings", printerSettings},
    {"recent-books", recentBooks}, {"logo", logo},           {"import", import},
    {"vcard", vcard}, {"sheet-catalogue", sheetCatalogue},
    {"server-answers", serverAnswers}, {"server-state", serverState}, {"server-cards", serverCards},
};

} // namespace envelopia::fuzz
