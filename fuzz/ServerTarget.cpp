// The fuzz targets of the contacts-server books: what a server sends (the
// multi-status answers of syncs and discovery), the state file and the
// accepted keys kept beside the copy, and the cards an edit is written into.
// Properties: a card's address read in its one form stays so; a state
// written and read back is the same; a server key kept is found again; a
// card given back with no edit is the card byte for byte, and an edit of a
// field reads back as typed.
#include "FuzzTargets.h"
#include "exchange/DavMultistatus.h"
#include "exchange/ServerBook.h"
#include "exchange/ServerCardEdit.h"
#include "exchange/ServerKey.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

namespace envelopia::fuzz {

int serverAnswers(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    const std::optional<DavMultistatus> read = readDavMultistatus(input, &why);
    if (!read)
        return 0;
    for (const DavResource &resource : read->resources) {
        if (canonicalHref(resource.href) != resource.href)
            std::abort();
    }
    return 0;
}

int serverState(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<ServerBookState> state = serverStateOf(input)) {
        const std::optional<ServerBookState> again = serverStateOf(serverStateBytes(*state));
        if (!again || again->collection != state->collection || again->user != state->user
            || again->syncToken != state->syncToken || again->bookDigest != state->bookDigest
            || again->cards.size() != state->cards.size())
            std::abort();
        for (qsizetype i = 0; i < state->cards.size(); ++i) {
            const ServerCard &a = state->cards[i];
            const ServerCard &b = again->cards[i];
            if (a.href != b.href || a.etag != b.etag || a.vcard != b.vcard || a.pending != b.pending)
                std::abort();
        }
    }
    // The same bytes as the accepted keys: read without a crash, and a key
    // kept beside them is found again.
    QTemporaryDir dir;
    const QString keys = dir.filePath(QString::fromLatin1(kTrustedServerKeysFile));
    QFile file(keys);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(input);
    file.close();
    const QUrl server(QStringLiteral("https://dav.example.org:8443/alice/"));
    (void)trustedServerKey(keys, server);
    const QString pin = QStringLiteral("sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    if (keepTrustedServerKey(keys, server, pin) && trustedServerKey(keys, server) != pin)
        std::abort();
    return 0;
}

int serverCards(const uint8_t *data, size_t size)
{
    const QByteArray card(reinterpret_cast<const char *>(data), qsizetype(size));
    const VCardReading read = readVCards(card);
    if (read.entries.size() != 1 || read.cards != 1 || !card.startsWith("BEGIN:VCARD"))
        return 0;
    const AddressRecord before = read.entries.first();
    if (editedServerCard(card, before, before, QStringLiteral("US")) != card)
        std::abort();
    // What a server holds is text: an edit of a card of valid UTF-8 without
    // control characters reads back as typed.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(card);
    const bool plainText = !utf8.hasError() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\r' && c != u'\n' && c != u'\t';
    });
    if (!plainText)
        return 0;
    AddressRecord after = before;
    after.fields[5] = QStringLiteral("555-0199");
    const VCardReading back = readVCards(editedServerCard(card, before, after, QStringLiteral("US")));
    if (back.entries.size() != 1 || back.entries.first().fields[5] != after.fields[5])
        std::abort();
    return 0;
}

} // namespace envelopia::fuzz
