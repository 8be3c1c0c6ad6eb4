/*
 * Gives a test a scratch directory that is deleted with its contents when the object is destroyed;
 * files are written and read by names relative to it.
 */
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"

namespace envelopia::test {

// A temporary folder that a test fills with small files of its own.
class TempFolder {
public:
    // Without a name the path ends in a slash, ready for a file name to be appended.
    QString path(const QString &name = {}) const
    {
        return name.isEmpty() ? m_dir.path() + u'/' : m_dir.filePath(name);
    }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = m_dir.filePath(name);
        // Opening a file does not create its folders, so a name like "a/b.txt" needs "a" made
        // first.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
        out.write(bytes);
        return file;
    }
    QByteArray read(const QString &name) const
    {
        QFile in(m_dir.filePath(name));
        // A file that cannot be opened gives the same empty result as an empty one.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace envelopia::test
