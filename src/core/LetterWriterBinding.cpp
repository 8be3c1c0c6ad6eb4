/*
 * Picks a letter writer library, resolves its entry function and starts it with a record of C
 * strings. load settles on one file and keeps library and entry only when both were obtained; run
 * does nothing without an entry, and release drops both.
 */
#include "core/LetterWriterBinding.h"

#include <QFileInfo>

namespace envelopia {

InterfaceRecord::InterfaceRecord(const LetterRequest &request)
{
    auto keep = [this](const QString &text) -> const char * {
        // The record holds bare pointers, so the UTF-8 bytes are kept in m_strings for as long as
        // the record lives.
        m_strings << text.toUtf8();
        return m_strings.last().constData();
    };
    m_strings.reserve(16);
    for (int i = 0; i < 5 && i < request.returnLines.size(); ++i)
        m_record.returnLines[i] = keep(request.returnLines[i]);
    for (int i = 0; i < 10 && i < request.deliveryLines.size(); ++i) {
        const char *line = keep(request.deliveryLines[i]);
        (i < 5 ? m_record.deliveryLines[i] : m_record.furtherDeliveryLines[i - 5]) = line;
    }
    m_record.mode = request.mode;
    m_record.text = keep(request.text);
}

void LetterWriterBinding::load(const QString &programFolder)
{
    // Released first, so a failed load leaves the binding empty and not with the earlier library.
    release();
    const QString folder = programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    const bool fuller = QFileInfo::exists(folder + QLatin1String(kQuillworksLibrary));
    m_chosen = folder + QLatin1String(fuller ? kQuillworksLibrary : kPenwrightLibrary);
    auto library = std::make_unique<QLibrary>(m_chosen);
    if (!library->load())
        return;
    auto entry = reinterpret_cast<TRunLetterWriter>(library->resolve(fuller ? kQuillworksEntry : kPenwrightEntry));
    if (!entry) {
        // Destroying a QLibrary does not unload it, hence the explicit call.
        library->unload();
        return;
    }
    m_library = std::move(library);
    m_entry = entry;
}

void LetterWriterBinding::release()
{
    m_entry = nullptr;
    if (m_library) {
        m_library->unload();
        m_library.reset();
    }
}

bool LetterWriterBinding::run(const LetterRequest &request) const
{
    if (!m_entry)
        return false;
    const InterfaceRecord record(request);
    m_entry(&record.record());
    return true;
}

} // namespace envelopia
