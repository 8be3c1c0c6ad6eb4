#pragma once
// The bytes of a file the tests keep (a fixture) or the build made (a
// shipped file); empty when it cannot be read, so the test's own checks say
// what is missing.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace envelopia::test {

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file under tests/ by its path there ("common/fixtures/western.ADD").
inline QByteArray testFile(const QString &relativePath)
{
    return fileBytes(QStringLiteral(ENVELOPIA_TEST_SOURCE_DIR) + relativePath);
}

} // namespace envelopia::test
