#include "addressbook/TextCollation.h"

#include <QLocale>

#include <cstring>
#include <memory>
#include <unicode/ucol.h>

namespace envelopia {
namespace {

struct CollatorClose {
    void operator()(UCollator *collator) const { ucol_close(collator); }
};

// The collator of the current default locale, made again only when that
// locale changes (a test or the user's settings may change it).
struct Collation {
    QLocale locale{QLocale::C};
    std::unique_ptr<UCollator, CollatorClose> collator;
    // Without a collator (ICU could not make one) the texts are case-folded
    // and compared by their characters.
    bool plain() const { return !collator; }
};

std::unique_ptr<UCollator, CollatorClose> openCollator(const QLocale &locale)
{
    // The C and POSIX locales (C.UTF-8) have no alphabet of their own: there
    // the root collation of Unicode orders the texts ("Łukasz" with L, not
    // after Z as its character codes would).
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name =
        locale.language() == QLocale::C ? QByteArray() : locale.bcp47Name().replace('-', '_').toLatin1();
    std::unique_ptr<UCollator, CollatorClose> collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status) || !collator)
        return nullptr;
    // Accents count, letter case does not; punctuation and spaces are
    // letters like any other; digits are compared one by one.
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return U_FAILURE(status) ? nullptr : std::move(collator);
}

const Collation &collation()
{
    thread_local Collation current;
    thread_local bool made = false;
    const QLocale locale;
    if (!made || current.locale != locale) {
        current.locale = locale;
        current.collator = openCollator(locale);
        made = true;
    }
    return current;
}

const UChar *units(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

// The key of `text` into `key` (its bytes replaced), its closing zero
// included.
void makeKey(const Collation &c, const QString &text, std::vector<char> &key)
{
    if (c.plain()) {
        const QByteArray folded = text.toCaseFolded().toUtf8();
        // A zero inside the text ends its key, as it ends a C string.
        key.assign(folded.constData(), folded.constData() + std::strlen(folded.constData()));
        key.push_back('\0');
        return;
    }
    const auto keyInto = [&](std::size_t room) {
        key.resize(room);
        return std::size_t(ucol_getSortKey(c.collator.get(), units(text), int(text.size()),
                                           reinterpret_cast<uint8_t *>(key.data()), int(room)));
    };
    std::size_t made = keyInto(std::size_t(text.size()) * 3 + 16);
    if (made > key.size())
        made = keyInto(made);
    key.resize(made);
    if (made == 0 || key.back() != '\0')
        key.push_back('\0');
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    const Collation &c = collation();
    if (c.plain())
        return a.toCaseFolded().compare(b.toCaseFolded());
    switch (ucol_strcoll(c.collator.get(), units(a), int(a.size()), units(b), int(b.size()))) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
    }
}

CollationKeys::CollationKeys(qsizetype count, const std::function<QString(qsizetype)> &text)
{
    const Collation &c = collation();
    const std::size_t n = std::size_t(std::max<qsizetype>(count, 0));
    m_heads.reserve(n);
    m_tailStarts.reserve(n + 1);
    m_tails.reserve(n * 16);
    std::vector<char> key;
    for (std::size_t i = 0; i < n; ++i) {
        makeKey(c, text(qsizetype(i)), key);
        quint64 head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = (head << 8) | (b < key.size() ? quint8(key[b]) : 0);
        m_heads.push_back(head);
        m_tailStarts.push_back(quint32(m_tails.size()));
        if (key.size() > 8)
            m_tails.insert(m_tails.end(), key.begin() + 8, key.end());
    }
    m_tailStarts.push_back(quint32(m_tails.size()));
}

int CollationKeys::compareTails(qsizetype a, qsizetype b) const
{
    // Equal heads: a key that ended within them ended at the same byte as the
    // other, and the two are equal.
    const std::size_t startA = m_tailStarts[std::size_t(a)];
    const std::size_t startB = m_tailStarts[std::size_t(b)];
    if (startA == m_tailStarts[std::size_t(a) + 1] || startB == m_tailStarts[std::size_t(b) + 1])
        return 0;
    const int order = std::strcmp(m_tails.data() + startA, m_tails.data() + startB);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace envelopia
