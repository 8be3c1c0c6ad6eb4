#pragma once
// What every print job of envelopes, labels and lists shares: the question
// asked when a line runs past the page, how a job ended, and the logo
// picture a record names.
#include <QImage>
#include <QString>
#include <QStringList>

namespace envelopia {

// Asked when a delivery line runs past the page; true goes on printing.
class OverflowWarning {
public:
    virtual ~OverflowWarning() = default;
    virtual bool continuePrinting(const QString &item, const QString &textWord, const QString &line) = 0;
};

// A picture of what prints (a preview, the label window's view) asks
// nothing: what a print would warn about shows on the picture.
class OverflowShownUnasked : public OverflowWarning {
public:
    bool continuePrinting(const QString &, const QString &, const QString &) override { return true; }
};

// Pictures of what prints are laid out at a PDF job's resolution, so their
// text is shrunk and cut where the print's is.
inline constexpr int kPictureLayoutDpi = 600;

// The lines of the warning, filled with the item ("envelope"), the text
// word ("address") and an optional line of the text.
QStringList overflowWarningLines(const QString &item, const QString &textWord, const QString &line);

enum class EnvelopePrintResult { Printed, PrinterBusy, Abandoned };

// The logo picture of a record: its file, or the built-in dove when the
// file is not there. Throws PrintError when the file is there but is no
// picture.
QImage loadLogoPicture(const QString &logoFile);

} // namespace envelopia
