/*
 * Turns a QTextDocument into a list of strings, so that documents can be compared as plain text.
 * documentSignature() starts at the root frame; frameSignature() walks the frames and adds one
 * line for each paragraph it reaches and one for each table's shape; blockSignature() builds a
 * paragraph's line and has runSignature() describe its fragments. Measures are rounded, so
 * differences below a whole unit can vanish.
 */
#pragma once
// A document written out as lines that name what a reader must keep:
// paragraphs with alignment, indents and tabs; runs with their attributes;
// pictures with their sizes; tables with their cells.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace envelopia::test {

inline QString runSignature(const QTextFragment &fragment, const QFont &defaultFont)
{
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        return QStringLiteral("[picture %1x%2]").arg(qRound(image.width())).arg(qRound(image.height()));
    }
    // Attributes the run leaves unset come from the document's default font, so a run that spells
    // out the default and one that inherits it read the same.
    const QFont font = f.font().resolve(defaultFont);
    QString s = QStringLiteral("\"%1\" %2 %3").arg(fragment.text(), font.family()).arg(font.pointSizeF());
    if (font.bold())
        s += QStringLiteral(" bold");
    if (font.italic())
        s += QStringLiteral(" italic");
    if (font.underline())
        s += QStringLiteral(" underline");
    // A colour is written only when the format sets it: explicit black differs from no colour at
    // all.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s += QStringLiteral(" colour ") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        s += QStringLiteral(" background ") + f.background().color().name();
    return s;
}

inline QString blockSignature(const QTextBlock &block, const QFont &defaultFont)
{
    const QTextBlockFormat f = block.blockFormat();
    // The mask drops the vertical bits. The number is Qt's flag value, such as 1 for left and 8
    // for justified.
    QString s = QStringLiteral("paragraph align %1").arg(int(f.alignment() & Qt::AlignHorizontal_Mask));
    if (f.leftMargin() || f.rightMargin() || f.textIndent())
        s += QStringLiteral(" indents %1 %2 %3").arg(qRound(f.leftMargin())).arg(qRound(f.rightMargin())).arg(qRound(f.textIndent()));
    for (const QTextOption::Tab &tab : f.tabPositions())
        s += QStringLiteral(" tab %1/%2").arg(qRound(tab.position)).arg(int(tab.type));
    for (auto it = block.begin(); !it.atEnd(); ++it)
        s += QStringLiteral(" | ") + runSignature(it.fragment(), defaultFont);
    return s;
}

inline void frameSignature(const QTextFrame *frame, const QFont &defaultFont, QStringList &out)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // A table is a frame too, so it must be recognised before the plain frame case.
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            QString widths;
            // The raw value has no unit: 50 pixels and 50 percent both give " 50".
            for (const QTextLength &w : table->format().columnWidthConstraints())
                widths += QLatin1Char(' ') + QString::number(qRound(w.rawValue()));
            out << QStringLiteral("table %1x%2 widths%3").arg(table->rows()).arg(table->columns()).arg(widths);
            // cellAt() returns the same cell for each grid position it spans, so a cell merged
            // over two columns is listed twice.
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    for (auto b = cell.begin(); !b.atEnd(); ++b)
                        if (b.currentBlock().isValid())
                            out << QStringLiteral("cell %1,%2: ").arg(r).arg(c) + blockSignature(b.currentBlock(), defaultFont);
                }
        } else if (it.currentFrame()) {
            // Other frames get no line of their own; their paragraphs join the same list.
            frameSignature(it.currentFrame(), defaultFont, out);
        } else {
            out << blockSignature(it.currentBlock(), defaultFont);
        }
    }
}

inline QStringList documentSignature(const QTextDocument &document)
{
    QStringList out;
    frameSignature(document.rootFrame(), document.defaultFont(), out);
    return out;
}

} // namespace envelopia::test
