#pragma once
// The country the user sends from, which decides whether an address is
// domestic (no country line) or foreign: the one chosen in the preferences,
// else the system locale's, else the United States in the inch mode, whose
// post the program prints bar codes for; empty when none can be told.
#include "core/AppConfig.h"

#include <QLocale>
#include <QString>

namespace envelopia {

QString senderCountry(const AppConfig &config, const QLocale &system = QLocale::system());

struct AppContext;
// Asks for the user's own country (its code or its name in any of the
// languages the table knows; empty: from the system again) and keeps the
// answer in the configuration. False when cancelled or not a country.
bool askSenderCountry(AppContext &context);

} // namespace envelopia
