/*
 * Loads a file into a read-only view while the window is being built, whole if it is small enough
 * and otherwise only its opening lines. The encoding is detected from the bytes before they are
 * decoded.
 */
#include "exchange/ui/SourceViewForm.h"

#include "common/RegularFile.h"

#include "exchange/ImportFormat.h"
#include "exchange/TextEncodingDetection.h"
#include "platform/Dialogs.h"
#include "platform/ui/PlacedWindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TSourceViewForm::TSourceViewForm(const QString &path, Dialogs &dialogs, QWidget *parent) : GradientDialog(parent)
{
    setObjectName(QStringLiteral("SourceViewForm"));
    setWindowTitle(QStringLiteral("View Source File"));
    m_text = new QPlainTextEdit;
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QFile file(path);
    // If the file can't be opened the text stays empty and the rest of the window is still built.
    if (openRegularFile(file, kLargestImport)) {
        const bool whole = file.size() <= kWholeFileLimit;
        // Beyond the limit only 65536 bytes are read, which keeps a huge file out of memory.
        const QByteArray bytes = file.read(whole ? file.size() : 64 * 1024);
        const QString text = decodeText(bytes, detectTextEncoding(bytes.left(64 * 1024)));
        if (whole) {
            m_text->setPlainText(text);
        } else {
            dialogs.inform(QStringLiteral("Large file"), QStringLiteral("Source file too large to load completely"));
            // The 26 lines are taken from those 64 KB, so long lines give fewer: at 4096 bytes
            // each, 16 fit.
            m_text->setPlainText(readLines(text, detectLineEnd(text), 26).join(u'\n'));
        }
    }
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(path));
    layout->addWidget(m_text, 1);
    layout->addWidget(close);
    resizeForFont(*this, {640, 480});
}

QString TSourceViewForm::text() const
{
    return m_text->toPlainText();
}

} // namespace envelopia
