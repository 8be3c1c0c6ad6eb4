/*
 * Lets tests judge printed output from the PDF itself. The poppler programs run as child
 * processes, and their text output or a rendered PNG is turned into words, a page size or an
 * image. The two bar readers then work on such an image, taking pixels with a grey value below 128
 * as dark. A tool that fails shows up as an empty result, so callers check for that first.
 */
#pragma once
// Reads a PDF back with poppler's tools: the words with their boxes
// (pdftotext -bbox, in points from the page's top-left corner) and a page
// as a picture (pdftoppm).
#include <QImage>
#include <algorithm>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace envelopia::test {

struct PdfWord {
    QString text;
    QRectF box; // points
    // Counted from 0, whereas pdfPage takes page numbers from 1.
    int page = 0;
};

// Relies on pdftotext writing each word element on a line of its own, since one match is taken per
// line. The last argument "-" sends the result to standard output.
inline QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    tool.waitForFinished(60000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression pageRe(QStringLiteral("<page "));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    // The first page element raises this to 0.
    int page = -1;
    for (const QString &line : html.split(u'\n')) {
        if (line.contains(pageRe))
            ++page;
        const auto m = wordRe.match(line);
        if (m.hasMatch()) {
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            words.append({m.captured(5), box, page});
        }
    }
    return words;
}

// With -singlefile the tool adds only ".png" to the prefix, without a page number, so the name to
// load is known. The image is read before the temporary folder is removed on return; it is null if
// nothing was rendered.
inline QImage pdfPage(const QString &pdf, int dpi, int page = 1)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                       QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The full/half pattern of the bars crossing the picture's rows [top, bottom).
inline QList<bool> readBars(const QImage &page, QRect region)
{
    // Clipped to the picture, because the loops read each pixel by position.
    region &= page.rect();
    QList<int> heights;
    bool inBar = false;
    int bestHeight = 0;
    // A bar is a run of columns with dark pixels, and its height is the largest dark count among
    // them. It is recorded at the first light column after it, so the region needs a light column
    // to the right of the last bar.
    for (int x = region.left(); x <= region.right(); ++x) {
        int dark = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            dark += qGray(page.pixel(x, y)) < 128;
        if (dark > 0) {
            inBar = true;
            bestHeight = qMax(bestHeight, dark);
        } else if (inBar) {
            heights.append(bestHeight);
            inBar = false;
            bestHeight = 0;
        }
    }
    QList<bool> bars;
    const int tallest = heights.isEmpty() ? 0 : *std::max_element(heights.begin(), heights.end());
    for (int h : heights)
        bars.append(h > tallest * 0.7);
    return bars;
}

// The bars of a four-state code crossing the picture's region: each bar's
// horizontal centre and its top and bottom rows, and its state (F, A, D or
// T) from whether it reaches the code's top and bottom.
struct FourStateBars {
    // One letter per bar, left to right; the same index in the three lists belongs to the same
    // bar.
    QString states;
    QList<double> centres;
    QList<int> tops;
    QList<int> bottoms;
};

inline FourStateBars readFourStateBars(const QImage &page, QRect region)
{
    region &= page.rect();
    FourStateBars bars;
    int start = -1, top = 0, bottom = 0;
    // Runs one column past the region. That column is never read and counts as light, which closes
    // a bar touching the right edge.
    for (int x = region.left(); x <= region.right() + 1; ++x) {
        int columnTop = -1, columnBottom = -1;
        if (x <= region.right()) {
            for (int y = region.top(); y <= region.bottom(); ++y) {
                if (qGray(page.pixel(x, y)) < 128) {
                    if (columnTop < 0)
                        columnTop = y;
                    columnBottom = y;
                }
            }
        }
        if (columnTop >= 0) {
            if (start < 0) {
                start = x;
                top = columnTop;
                bottom = columnBottom;
            }
            top = qMin(top, columnTop);
            bottom = qMax(bottom, columnBottom);
        } else if (start >= 0) {
            // x is already one past the bar: for columns 10 to 13 it is 14, and the centre is
            // 11.5.
            bars.centres.append((start + x - 1) / 2.0);
            bars.tops.append(top);
            bars.bottoms.append(bottom);
            start = -1;
        }
    }
    // Without bars there is no smallest top or largest bottom to take below.
    if (bars.tops.isEmpty())
        return bars;
    const int codeTop = *std::min_element(bars.tops.begin(), bars.tops.end());
    const int codeBottom = *std::max_element(bars.bottoms.begin(), bars.bottoms.end());
    // For a code from row 100 to row 140 the tolerance is 4: a top at 104 or above reaches up, a
    // bottom at 136 or below reaches down. The edges come from the bars themselves, so some bar
    // must reach each of them for the states to be right.
    const int tolerance = qMax(2, (codeBottom - codeTop) / 10);
    for (qsizetype i = 0; i < bars.tops.size(); ++i) {
        const bool up = bars.tops[i] <= codeTop + tolerance;
        const bool down = bars.bottoms[i] >= codeBottom - tolerance;
        bars.states += up ? (down ? u'F' : u'A') : (down ? u'D' : u'T');
    }
    return bars;
}

// The first page's size as pdfinfo gives it: "612 x 792 pts (letter)".
inline QString pdfPageSize(const QString &pdf)
{
    // Cuts at the first colon only and squeezes the padding; the result is empty if the tool gives
    // no such line.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QLatin1String("Page size:")))
            return line.section(u':', 1).simplified();
    }
    return {};
}

} // namespace envelopia::test
