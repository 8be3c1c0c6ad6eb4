// The main window: showing the current record on the envelope view and the
// slot buttons, and writing the user's changes of the slot back.
#include "envelope/ui/MainForm.h"
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/ui/NoticeWindow.h"
#include "common/FileError.h"
#include "contentlists/BuiltinLists.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "core/WindowPlacement.h"
#include "common/AddressText.h"
#include "envelope/EnvelopePictures.h"
#include "envelope/EnvelopePrintCommand.h"
#include "envelope/EnvelopePrinter.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeItemMover.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/TextOverflowForm.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/QtPrintCanvas.h"
#include "printsetup/QtPrinterService.h"
#include "printsetup/DefaultPrinter.h"
#include "printsetup/PrinterSettingsFile.h"
#include "printsetup/StorePrn.h"
#include "platform/ui/BlueGradient.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ReportErrors.h"
#include "platform/ui/ReadableColour.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace envelopia {

// The order of steps matters: the widgets are filled from the stored record, SelectSlot then makes
// that slot the current one, and markSlotButton and layoutView read the current slot after that. A
// number outside 1 to kSlotCount touches no widget and only lays out the view.
void TMainForm::applyRecordToView()
{
    // A move in hand belongs to the envelope shown so far, so it ends before another record fills
    // the widgets.
    if (m_mover)
        m_mover->finishWithoutStoring();
    const int slot = m_context.settings.whichEnvelope;
    if (slot < 1 || slot > kSlotCount) {
        layoutView();
        return;
    }
    // setChecked and setText send their change signals for values set in code as well; the flag
    // marks the stretch in which they come from the record, not from the user.
    m_applying = true;
    const TEnvelopeSettings &r = m_envelopes.slot(slot);
    m_useLogo->setChecked(r.UseLogo);
    m_useReturn->setChecked(r.UseReturn);
    m_useBarcode->setChecked(r.UseBarcode);
    QImage logo;
    try {
        // A logo that cannot be loaded does not keep the slot from being shown: the picture is
        // loaded again without a file name.
        logo = loadLogoPicture(logoFileOf(r));
    } catch (const PrintError &) {
        logo = loadLogoPicture(QString());
    }
    m_view->setLogoPicture(logo);
    m_returnName = r.ReturnName;
    reportFileErrors(m_context.dialogs, [&] { m_envelopes.SelectSlot(slot, m_context.config); });
    markSlotButton();
    m_view->noteEdit()->setText(r.NoteText);
    m_applying = false;
    // Looks the address up by m_returnName, so it has to follow the assignment above.
    showReturnLines();
    layoutView();
    if (r.UseBarcode)
        refreshBarcode();
}

void TMainForm::layoutView()
{
    // Slot 0 means that no envelope is selected, so there is no current record to place the items
    // by.
    if (!m_view || m_envelopes.currentSlot() == 0)
        return;
    // The items are placed anew: a move in hand is over.
    if (m_mover)
        m_mover->finishWithoutStoring();
    // Keeps 10 pixels free each way: an area of 800 by 600 leaves 790 by 590 for the view.
    const QSize area = m_envelopeArea->size() - QSize(10, 10);
    m_view->layoutFor(m_envelopes.current(), area,
                      m_context.settings.flag(ConfigFlag::ShiftReturnAddressForLogo));
}

void TMainForm::showReturnLines()
{
    m_view->returnMemo()->setPlainText(m_returnList.addressLinesFor(m_returnName).join(u'\n'));
}

void TMainForm::markSlotButton()
{
    for (int i = 0; i < kSlotCount; ++i) {
        // Buttons count from 0, slots from 1: with slot 3 current, i = 2 turns red and bold. With
        // slot 0 nothing matches and all are navy.
        const bool current = m_envelopes.currentSlot() == i + 1;
        m_slotButtons[i]->setStyleSheet(current ? QStringLiteral("color: %1; font-weight: bold").arg(readableColourName(QStringLiteral("red")))
                                                : QStringLiteral("color: %1").arg(readableColourName(QStringLiteral("navy"))));
    }
}

QImage TMainForm::slotButtonPicture(int slot) const
{
    const TEnvelopeSettings &r = m_envelopes.slot(slot);
    const qreal ratio = devicePixelRatioF();
    // Drawn in device pixels and then given the ratio, so the icon stays sharp at 48 logical
    // pixels: a ratio of 1.5 draws 72.
    QImage picture = drawEnvelopePicture(envelopePictureFor(r.EnvLength, r.EnvHeight), int(48 * ratio));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void TMainForm::refreshSlotButtons()
{
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        QToolButton *button = m_slotButtons[slot - 1];
        button->setText(slotCaption(slot, metric, m_context.settings));
        button->setIcon(QPixmap::fromImage(slotButtonPicture(slot)));
        // Built from the caption, so it must follow setText.
        setHint(button, QStringLiteral("Select the~") + button->text().trimmed() + QStringLiteral(" envelope"));
    }
    markSlotButton();
}

void TMainForm::refreshBarcode()
{
    // The digits come from the delivery lines as they stand in the view, so this has to run again
    // when those lines change. Both kinds of barcode start from the same digits.
    const QString digits = BarcodeDigits(m_view->deliveryLines(),
                                         m_context.settings.flag(ConfigFlag::UseDeliveryPointInBarcode));
    m_view->barcode()->setData(digits);
    if (m_context.settings.barcode == BarcodeKind::IntelligentMail)
        m_view->barcode()->showIntelligentMail(
            imbFieldsFor(m_context.settings.imb, m_context.settings.imb.nextSerial, digits));
    else
        m_view->barcode()->showPostnet();
}

// Applies the change to the stored slot record, copies that record over the current one and saves.
// Without the copy layoutView would still place the items by the old values, as it reads current()
// and not the slot. With no slot selected the change is not called at all.
void TMainForm::saveSlotChange(const std::function<void(TEnvelopeSettings &)> &change)
{
    const int slot = m_envelopes.currentSlot();
    if (slot == 0)
        return;
    change(m_envelopes.slot(slot));
    m_envelopes.current() = m_envelopes.slot(slot);
    m_envelopes.SaveEnvelopeData();
    layoutView();
}

void TMainForm::SelectSlot(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    // A missing printer settings file is only warned about here: the slot
    // is selected all the same, and printing refuses it later.
    printerSettingsFileReady(m_context.folders.dataFolder, slot, m_context.settings.envelopeFeed, m_context.dialogs);
    // Applying the record selects the slot and stores the choice.
    m_context.settings.whichEnvelope = quint8(slot);
    applyRecordToView();
}

QString TMainForm::logoFileOf(const TEnvelopeSettings &record) const
{
    return envelopeLogoFile(record, m_context.folders.dataFolder);
}

} // namespace envelopia
