#pragma once
// The letter writer is a library of its own, loaded once the main window is
// up (or at the first letter) and released when the window goes. A fuller letter writer
// ("libquillworks.so", "RunQuillworks") is preferred when it lies in the
// program folder; else the program's own ("libpenwright.so",
// "RunPenwright"). Only the one chosen is tried, always by its full path in
// the program folder, never from the working directory or the search path.
#include "common/LetterWriterInterface.h"

#include <QLibrary>
#include <QStringList>
#include <memory>

namespace envelopia {

inline constexpr char kQuillworksLibrary[] = "libquillworks.so";
inline constexpr char kQuillworksEntry[] = "RunQuillworks";
inline constexpr char kPenwrightLibrary[] = "libpenwright.so";
inline constexpr char kPenwrightEntry[] = "RunPenwright";

// What a letter is started with.
struct LetterRequest {
    QStringList returnLines;   // empty when the return address is not used
    QStringList deliveryLines;
    unsigned char mode = LETTER_NEW;
    QString text;
};

// The record for a request, with the strings it points to: at most 5 return
// and 10 delivery lines are passed.
class InterfaceRecord {
public:
    explicit InterfaceRecord(const LetterRequest &request);
    const TInterFaceRec &record() const { return m_record; }

private:
    QList<QByteArray> m_strings;
    TInterFaceRec m_record{};
};

class LetterWriterBinding {
public:
    LetterWriterBinding() = default;
    ~LetterWriterBinding() { release(); }
    LetterWriterBinding(const LetterWriterBinding &) = delete;
    LetterWriterBinding &operator=(const LetterWriterBinding &) = delete;

    void load(const QString &programFolder);
    void release();
    bool loaded() const { return m_entry != nullptr; }
    // The library file chosen (loaded or not).
    QString chosenLibrary() const { return m_chosen; }
    // Hands the record to the letter writer; false when none is loaded.
    bool run(const LetterRequest &request) const;

private:
    std::unique_ptr<QLibrary> m_library;
    TRunLetterWriter m_entry = nullptr;
    QString m_chosen;
};

} // namespace envelopia
