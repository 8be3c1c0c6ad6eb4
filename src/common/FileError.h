#pragma once
// A failed file operation. The text is what the user is shown, so it names
// the file (for example "Error Opening /path/NOTELIST.TXT").
#include <QString>
#include <cstring>
#include <stdexcept>

namespace envelopia {

// An error whose text is shown to the user as it stands.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class FileError : public MessageError {
public:
    using MessageError::MessageError;
};

// The system's own words for an error number (errno): "No space left on
// device", "Permission denied".
inline QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace envelopia
