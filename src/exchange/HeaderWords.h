#pragma once
// What a column of a contacts file holds, told from its header by the words
// contact programs and spreadsheets use for it in English, German, French,
// Spanish, Italian, Dutch, Portuguese, Polish and Swedish ("Straße
// geschäftlich", "Code postal (domicile)", "ZIP"), and which of a contact's
// addresses it belongs to.
#include <QString>

namespace envelopia {

enum class ColumnRole {
    None, Title, GivenName, MiddleName, FamilyName, FullName, Company,
    Street, Locality, Region, Postcode, Country,
    Phone, Fax, Mobile, Email, Notes,
};

enum class AddressKind { Unnamed, Business, Home, Other };

struct ColumnMeaning {
    ColumnRole role = ColumnRole::None;
    AddressKind kind = AddressKind::Unnamed;
};

ColumnMeaning meaningOfHeader(const QString &header);

} // namespace envelopia
