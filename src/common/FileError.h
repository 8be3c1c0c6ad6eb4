#pragma once
// A failed file operation. The text is what the user is shown, so it names
// the file (for example "Error Opening /path/NOTELIST.TXT").
#include <QString>
#include <stdexcept>

namespace envelopia {

class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace envelopia
