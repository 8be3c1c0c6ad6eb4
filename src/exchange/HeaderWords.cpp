/*
 * Sorts a column header into a role and an address kind by looking its words up in fixed lists.
 * The header is first folded and cut into words, and both lookups then work on that same word
 * list. The role tests run in a set order and the first match wins, so that order is as much a
 * part of the result as the words. A header that matches nothing, an empty one included, comes out
 * as None and Unnamed.
 */
#include "exchange/HeaderWords.h"

#include <QStringList>

namespace envelopia {
namespace {

// A header as words: lower case, "e-mail" and "e-post" as one word,
// punctuation as blanks ("Dép/Région (bureau)" -> "dép région bureau").
QStringList wordsOf(const QString &header)
{
    QString text = header.toCaseFolded();
    // Must come before the loop below blanks the hyphen: "E-Mail 2" would otherwise become "e",
    // "mail", "2", and the "email*" phrases could not match it.
    text.replace(QStringLiteral("e-mail"), QStringLiteral("email")).replace(QStringLiteral("e-post"), QStringLiteral("epost"));
    for (QChar &c : text) {
        if (!c.isLetterOrNumber())
            c = u' ';
    }
    return text.split(u' ', Qt::SkipEmptyParts);
}

// A phrase of words that must follow one another; a word ending in "*" is
// the start of a word ("komórk*" for "komórkowy").
bool hasPhrase(const QStringList &words, const char *phrase)
{
    // Phrases are split on the blank alone, so they must be written as wordsOf leaves a header:
    // lower case, without punctuation, one blank between words.
    const QStringList wanted = QString::fromUtf8(phrase).split(u' ');
    // A phrase longer than the header never enters the loop, so an empty header matches nothing.
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < wanted.size() && all; ++k) {
            const QString &w = wanted[k];
            // Without a star the word must be equal, which lets short entries such as "ab", "cap"
            // or "via" stand in the lists: "cap" does not match "capital".
            all = w.endsWith(u'*') ? words[i + k].startsWith(w.chopped(1)) : words[i + k] == w;
        }
        if (all)
            return true;
    }
    return false;
}

bool hasAny(const QStringList &words, std::initializer_list<const char *> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(), [&](const char *p) { return hasPhrase(words, p); });
}

// Whole headers that name the whole name.
bool isFullName(const QStringList &words)
{
    // The whole header is compared, not a phrase within it: "Name" is a full name, "User name" is
    // not.
    const QString joined = words.join(u' ');
    for (const char *name : {"name", "full name", "display name", "contact name", "anzeigename", "vollständiger name",
                             "nom complet", "nombre completo", "nome completo", "naam", "volledige naam", "weergavenaam",
                             "imię i nazwisko", "namn", "fullständigt namn", "nom", "nome"})
        if (joined == QString::fromUtf8(name))
            return true;
    return false;
}

// The first group that matches wins: "Geschäftlich: weitere Telefonnummer" holds words of Business
// and of Other and comes out as Business.
AddressKind kindOf(const QStringList &words)
{
    if (hasAny(words, {"business", "work", "geschäftlich", "bureau", "trabajo", "uff", "ufficio", "werk*", "zakelijk",
                       "comercial", "trabalho", "empresa", "służbow*", "arbete", "company"}))
        return AddressKind::Business;
    if (hasAny(words, {"home", "privat", "domicile", "domicilio", "particular", "ab", "abitazione", "thuis", "huis*",
                       "residencial", "casa", "domow*", "hem", "personal"}))
        return AddressKind::Home;
    if (hasAny(words, {"other", "weitere*", "weiterer", "autre", "otra", "otro", "altro", "altra", "overig*", "outro",
                       "outra", "inn*", "annan", "övrig*"}))
        return AddressKind::Other;
    return AddressKind::Unnamed;
}

ColumnRole roleOf(const QStringList &words)
{
    // Most particular first: "E-mail Display Name" is no name, "Company Main
    // Phone" no company, "Pays/Région" no region.
    if (hasAny(words, {"type", "typ", "tipo", "display", "angezeigter", "weergavenaam"}) && hasAny(words, {"email*", "epost*", "messagerie"}))
        return ColumnRole::None;
    // Before Street, because "Email Address" also holds "address".
    if (hasAny(words, {"email*", "epost*", "mail", "courriel", "messagerie", "correo", "posta elettronica"}))
        return ColumnRole::Email;
    // Before Phone, so that "Tel./Fax" is a Fax column.
    if (hasAny(words, {"fax*", "télécopie", "faks", "telefax"}))
        return ColumnRole::Fax;
    // "Mobile Phone" also matches the Phone list, so this test has to come first.
    if (hasAny(words, {"mobile", "mobil*", "móvil", "cellulare", "mobiel*", "celular", "telemóvel", "komórk*", "handy", "cell"}))
        return ColumnRole::Mobile;
    if (hasAny(words, {"phone", "telephone", "telefon*", "téléphone", "teléfono", "tel", "tél"}))
        return ColumnRole::Phone;
    if (hasAny(words, {"zip", "zipcode", "postal code", "postcode", "post code", "postleitzahl", "plz", "code postal",
                       "código postal", "codigo postal", "cap", "cep", "kod pocztowy", "postnummer", "postal"}))
        return ColumnRole::Postcode;
    if (hasAny(words, {"country", "land", "pays", "país", "paese", "nazione", "kraj", "nation"}))
        return ColumnRole::Country;
    if (hasAny(words, {"state", "region", "bundesland", "kanton", "province", "provincia", "département", "dép", "estado",
                       "provincie", "regio", "województwo", "län", "county", "região", "distrito"}))
        return ColumnRole::Region;
    if (hasAny(words, {"city", "town", "ort", "stadt", "ville", "ciudad", "città", "località", "plaats", "woonplaats",
                       "cidade", "localidade", "miasto", "miejscowość", "postort", "stad"}))
        return ColumnRole::Locality;
    // These words also name a whole address, so its parts are tested earlier: "Home Address City"
    // has already left as Locality, and "Home Address" gets here.
    if (hasAny(words, {"street", "address", "straße", "strasse", "rue", "calle", "dirección", "via", "indirizzo", "straat",
                       "rua", "endereço", "morada", "ulica", "gatuadress", "adres", "adress", "adresse"}))
        return ColumnRole::Street;
    // Before GivenName, whose "voornaam" and "nombre" also occur in "tweede voornaam" and "segundo
    // nombre".
    if (hasAny(words, {"middle", "weitere vornamen", "deuxième prénom", "segundo nombre", "secondo nome",
                       "middelste naam", "tweede voornaam", "segundo nome", "drugie imię", "mellannamn"}))
        return ColumnRole::MiddleName;
    if (hasAny(words, {"first name", "given name", "firstname", "forename", "vorname", "prénom", "nombre", "voornaam",
                       "imię", "förnamn"}))
        return ColumnRole::GivenName;
    if (hasAny(words, {"last name", "surname", "family name", "lastname", "nachname", "apellidos", "apellido",
                       "cognome", "achternaam", "sobrenome", "apelido", "apelidos", "nazwisko", "efternamn"}))
        return ColumnRole::FamilyName;
    // Only in a header of one or two words; in a longer one "title" decides nothing and the later
    // tests go on.
    if (hasAny(words, {"title", "anrede", "civilité", "tratamiento", "aanhef", "tratamento"}) && words.size() <= 2)
        return ColumnRole::Title;
    if (hasAny(words, {"company", "organization", "organisation", "firma", "société", "compañía", "organización",
                       "società", "organizzazione", "azienda", "bedrijf", "empresa", "organização", "företag",
                       "organizacja", "unternehmen"}))
        return ColumnRole::Company;
    if (hasAny(words, {"notes", "note", "notizen", "notiz", "comments", "bemerkungen", "notas", "notitie*", "anotações",
                       "notatki", "anteckningar", "remarks"}))
        return ColumnRole::Notes;
    if (isFullName(words))
        return ColumnRole::FullName;
    return ColumnRole::None;
}

} // namespace

ColumnMeaning meaningOfHeader(const QString &header)
{
    const QStringList words = wordsOf(header);
    // Starts as None and Unnamed. The kind is looked up only for roles declared from Street on, by
    // comparing enum positions, so a new ColumnRole must be placed on the proper side of Street.
    // "Dép/Région (bureau)" gives Region and Business; "Company" keeps Unnamed although kindOf
    // lists that word.
    ColumnMeaning meaning;
    meaning.role = roleOf(words);
    // A name and a company are nobody's address; "Nom" in a French header
    // is the family name beside "Prénom" (told apart by the caller).
    if (meaning.role >= ColumnRole::Street)
        meaning.kind = kindOf(words);
    return meaning;
}

} // namespace envelopia
