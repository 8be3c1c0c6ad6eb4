/*
 * Saves and loads the design part of a label record as a file, keeping two records: `live`, which
 * the caller works with, and m_file, the whole record as the file has it. Both directions pass
 * through copyLabelLayoutFields, so the fields it leaves out never cross between the two. Failures
 * are told to the user through Dialogs and returned as false.
 */
#include "labels/LabelLayouts.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/FixedText.h"
#include "common/FontSpec.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace envelopia {
namespace {

// The name is fitted to the capacity of its slot while it is copied, so the live record and the
// file record hold the same name.
TFontSpec withShortName(TFontSpec font)
{
    font.Name = fittedToSlot(font.Name, TFontSpec::NameCapacity, TextForm::MarkedSlot);
    return font;
}

// The list matches the positions and sizes that copyLabelLayoutFields copies. A number added there
// belongs here too, or a NaN from a damaged file could reach the live record.
bool hasFiniteNumbers(const TLabelSettings &r)
{
    for (const float value : {r.SheetLeft, r.SheetTop, r.LabelWidth, r.LabelHeight, r.ReturnLeft, r.ReturnTop,
                              r.AddressLeft, r.AddressTop, r.BarcodeLeft, r.BarcodeTop, r.LogoLeft, r.LogoTop,
                              r.LogoWidth, r.LogoHeight}) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace

bool isLabelLayoutName(const QString &name)
{
    // The pattern is built on the first call and kept for later ones. Its "+" asks for at least
    // one character, so an empty name is refused.
    static const QRegularExpression whole(QStringLiteral("^%1+$").arg(QLatin1String(kLabelLayoutNameCharacters)));
    return whole.match(name).hasMatch();
}

// Besides the columns, rows and gaps, ReturnRight and AddressRight are not copied: `to` keeps its
// own values for them.
void copyLabelLayoutFields(const TLabelSettings &from, TLabelSettings &to)
{
    to.SheetLeft = from.SheetLeft;
    to.SheetTop = from.SheetTop;
    to.LabelWidth = from.LabelWidth;
    to.LabelHeight = from.LabelHeight;
    to.ReturnLeft = from.ReturnLeft;
    to.ReturnTop = from.ReturnTop;
    to.ReturnFont = withShortName(from.ReturnFont);
    to.AddressLeft = from.AddressLeft;
    to.AddressTop = from.AddressTop;
    to.AddressFont = withShortName(from.AddressFont);
    to.BarcodeLeft = from.BarcodeLeft;
    to.BarcodeTop = from.BarcodeTop;
    to.BarcodeFont = withShortName(from.BarcodeFont);
    to.LogoLeft = from.LogoLeft;
    to.LogoTop = from.LogoTop;
    to.LogoWidth = from.LogoWidth;
    to.LogoHeight = from.LogoHeight;
    to.LogoFile = from.LogoFile;
    to.UseLogo = from.UseLogo;
    to.ReturnName = from.ReturnName;
    to.UseReturn = from.UseReturn;
    to.UseBarcode = from.UseBarcode;
}

bool TLabelLayoutObj::save()
{
    // The live fields go into the file record rather than the live record being written directly,
    // so the fields outside a layout keep the values m_file already had. m_file keeps the new
    // fields even if the write fails.
    copyLabelLayoutFields(live, m_file);
    const AtomicWrite written = writeFileAtomically(fileName, m_file.toBytes());
    if (written)
        return true;
    m_dialogs.inform(QStringLiteral("Can't make file"),
                     (written.outcome == AtomicWrite::NotCreated ? QStringLiteral("can't make ")
                                                                 : QStringLiteral("Can't make ")) +
                         fileName + QStringLiteral(": ") + written.error);
    return false;
}

bool TLabelLayoutObj::load()
{
    QFile file(fileName);
    if (const FileOpening opening = openRegularFile(file, kLargestDataFile); !opening) {
        m_dialogs.inform(QStringLiteral("Can't open file"), QStringLiteral("Can't open ") + fileName);
        return false;
    }
    // A short record or one with a position that is no number is not used:
    // half a layout would leave the label in a state nobody designed.
    const QByteArray bytes = file.read(TLabelSettings::ByteSize);
    const TLabelSettings read = TLabelSettings::read(bytes);
    // Both tests come before either record is touched, so a refused file leaves m_file and `live`
    // as they were.
    if (bytes.size() < TLabelSettings::ByteSize || !hasFiniteNumbers(read)) {
        m_dialogs.inform(QStringLiteral("Error"), QStringLiteral("Error reading label layout File"));
        return false;
    }
    // The file record takes everything that was read, sheet columns and rows included; the live
    // record then gets only the layout fields.
    m_file = read;
    copyLabelLayoutFields(m_file, live);
    return true;
}

} // namespace envelopia
