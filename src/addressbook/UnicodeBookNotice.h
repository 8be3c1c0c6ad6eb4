#pragma once
// A book holding letters outside Windows-1252 is saved in the Unicode form,
// which older versions of the program show wrongly. The user is told so
// once, the first time it happens; the configuration remembers it.
#include "addressbook/AddressBookFile.h"

#include <QString>

namespace envelopia {

struct AppContext;

QString unicodeBookNoticeHeading();
QString unicodeBookNotice();
class TSortList;

// The form the open book is written in.
TextForm bookForm(const TSortList &list, const AddressCaptions &captions);
// The notice through the dialog seam when `form` is the Unicode form and it
// was never shown; then remembered.
void tellOnceAboutUnicodeBooks(AppContext &context, TextForm form);

} // namespace envelopia
