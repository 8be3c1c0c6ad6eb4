/*
 * Carries out the label commands that the main window signals. The label window stays open beside
 * the main window and is tracked by a QPointer, which turns null when the window is deleted,
 * whereas the sheet and margin windows are modal and live on the stack. The commands share one
 * LabelData, so what one window changes there is what the next one and the test print read. The
 * constructor also watches the return address list, to keep label types on the address they show.
 */
#include "labels/ui/LabelWindows.h"

#include "addressbook/ReturnAddressList.h"
#include "core/AppContext.h"
#include "envelope/ui/MainForm.h"
#include "envelope/ui/TextOverflowForm.h"
#include "labels/LabelData.h"
#include "labels/LabelPrintSetup.h"
#include "labels/ui/AdjFontForm.h"
#include "labels/ui/LabelAdjustForm.h"
#include "labels/ui/ChoozLabelForm.h"
#include "labels/ui/LabelCustomizeForm.h"
#include "labels/ui/NewLabelForm.h"
#include "platform/ReportErrors.h"
#include "platform/PrintCanvas.h"
#include "platform/ui/PlacedWindow.h"

namespace envelopia {

LabelWindows::LabelWindows(TMainForm &mainForm, AppContext &context)
    : QObject(&mainForm), m_main(mainForm), m_context(context)
{
    connect(&mainForm, &TMainForm::fontsRequested, this, &LabelWindows::FontsClick);
    connect(&mainForm, &TMainForm::configureLabelSheetRequested, this, &LabelWindows::ConfigureSheetClick);
    connect(&mainForm, &TMainForm::adjustLabelTextRequested, this, &LabelWindows::AdjustLabelTextClick);
    connect(&mainForm, &TMainForm::labelsRequested, this, &LabelWindows::OpenLabelsClick);
    // A label type that names no return address prints the list's last one;
    // one added after it would take its place unasked: it keeps the one it had.
    ReturnAddressList &returns = ReturnAddressList::shared(context);
    connect(&returns, &ReturnAddressList::lastEntryChanging, this, [this, &returns](const QString &shown) {
        LabelData &labels = LabelData::shared(m_context);
        bool pinned = false;
        // The |= does not short-circuit, so each type is offered to keepShownEntry() even after an
        // earlier one has changed. The data is then saved once, and only if some type changed.
        for (int type = 0; type < kLabelTypeCount; ++type)
            pinned |= returns.keepShownEntry(labels.type(type).ReturnName, shown, TLabelSettings::ReturnNameCapacity);
        if (pinned)
            labels.SaveLabelData();
    });
}

LabelWindows::~LabelWindows()
{
    // The pointer is null if the window has already closed, and deleting null does nothing.
    delete m_window.data();
}

void LabelWindows::OpenLabelsClick()
{
    if (m_window) {
        bringToFront(*m_window);
        return;
    }
    TChoozLabelForm chooser(m_context, &m_main);
    // An accepted chooser can still report no type, as a negative number, so both are tested.
    if (chooser.exec() != QDialog::Accepted || chooser.chosenType() < 0)
        return;
    auto *window = new TNewLabelForm(m_context, {*m_main.addressBook(), m_main.printCanvas(), m_main.printers(),
                                                [this] { m_main.printerSetup(); }},
                                     chooser.chosenType());
    // A window that fails to prepare was never shown and is not yet in m_window, so it is deleted
    // here and the next click starts with the chooser again.
    if (!window->prepare()) {
        delete window;
        return;
    }
    // Closing the window deletes it, which clears m_window and lets the next click open a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    window->show();
}

void LabelWindows::ConfigureSheetClick()
{
    LabelData &labels = LabelData::shared(m_context);
    // The callbacks hold references to locals of this method; that works because exec() returns
    // before they go out of scope.
    TLabelCustomizeForm form(
        m_context, labels,
        [&] {
            TLabelAdjustForm adjust(m_context, labels, &m_main);
            adjust.exec();
        },
        [this](int type) { printOutlines(type); }, &m_main);
    form.exec();
}

void LabelWindows::AdjustLabelTextClick()
{
    // Without a yes to this question no margin window opens. The one opened from the sheet window
    // skips the question.
    if (!m_main.askHowToArrange())
        return;
    LabelData &labels = LabelData::shared(m_context);
    TLabelAdjustForm form(m_context, labels, &m_main);
    form.exec();
}

void LabelWindows::FontsClick()
{
    openFontsWindow(m_context, m_main);
}

void LabelWindows::printOutlines(int type)
{
    // An open label window goes: the sheet it shows may be the one redefined.
    if (m_window)
        delete m_window.data();
    // What a label window of the type would print with "STATS" on every
    // label: the outlines of the whole sheet.
    reportCommandErrors(m_context.dialogs, [&] {
        LabelData &labels = LabelData::shared(m_context);
        const TLabelSettings &record = labels.type(type);
        LabelSheetContent content;
        content.returnLines = ReturnAddressList::shared(m_context).addressLinesFor(record.ReturnName);
        content.firstDeliveryLine = QStringLiteral("STATS");
        // The logo too, as the labels will carry it.
        if (record.UseLogo)
            content.logo = loadLogoPicture(record.LogoFile);
        // Each slot points at entry 0, the single "STATS" entry handed to PrintSheet() below, so
        // one entry fills the whole sheet.
        SheetPlan plan;
        for (SheetSlot &slot : plan)
            slot.entry = 0;
        WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, &m_main);
        PrintCanvas &canvas = m_main.printCanvas();
        // The job is built from the canvas, warning, record and content, so these are declared
        // before it and outlive it.
        LabelJob job(canvas, warning, record, content, labelPrintOptions(type, m_context.settings));
        PrintSheet(job, canvas, m_context.dialogs, m_context.settings.flag(ConfigFlag::ConfirmEnvelopePrint), plan,
                   {QStringList{QStringLiteral("STATS")}});
    });
}

} // namespace envelopia
