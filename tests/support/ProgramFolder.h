#pragma once
// The program folder the window tests run on: the shipped files of the
// build's program folder without the letter writer library, so a command
// that would open the letter window meets the missing-library message. The
// letter window and the real library have tests of their own.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace envelopia::test {

inline QString windowTestProgramFolder()
{
    static QTemporaryDir folder;
    static const bool made = [] {
        const QDir shipped(QStringLiteral(ENVELOPIA_PROGRAM_DIR));
        for (const QString &name : shipped.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (!name.endsWith(QStringLiteral(".so")))
                QFile::link(shipped.filePath(name), folder.filePath(name));
        }
        return true;
    }();
    Q_UNUSED(made)
    return folder.path() + u'/';
}

} // namespace envelopia::test
