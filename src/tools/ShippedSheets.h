#pragma once
// The label sheets shipped with the program: common rectangular address,
// shipping and return-address sheets on US Letter and A4, from the makers'
// published dimensions. Product codes that share one geometry are listed
// together.
#include "labels/SheetCatalogue.h"

namespace envelopia {

QList<SheetEntry> shippedSheets();

} // namespace envelopia
