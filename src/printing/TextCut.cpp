#include "printing/TextCut.h"

#include "platform/PrintCanvas.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace envelopia {

QString cutToWidth(const PrintCanvas &canvas, const QString &line, int width)
{
    if (canvas.textWidth(line) <= width)
        return line;
    std::vector<qsizetype> ends; // where a whole character ends
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    // The widest start that fits: widths grow with the characters taken.
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (canvas.textWidth(line.left(ends[middle - 1])) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? QString() : line.left(ends[low - 1]);
}

} // namespace envelopia
