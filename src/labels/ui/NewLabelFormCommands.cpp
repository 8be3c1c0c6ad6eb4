// The label window's commands: menus, fonts, return address and logo,
// search, moving with the frame, and layouts.
#include "labels/ui/NewLabelForm.h"

#include "addressbook/ReturnAddressList.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/SortList.h"
#include "addressbook/ui/NoDBFform.h"
#include "addressbook/ui/SearchForm.h"
#include "addressbook/ui/SelectReturnForm.h"
#include "common/AddressText.h"
#include "common/FixedText.h"
#include "common/FontSpec.h"
#include "common/Units.h"
#include "contentlists/ui/GetLogoForm.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "envelope/EnvelopeLayouts.h"
#include "printing/PrintJobs.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/LayerInfoForm.h"
#include "envelope/ui/TextOverflowForm.h"
#include "labels/LabelPrintSetup.h"
#include "labels/LabelTypes.h"
#include "labels/ui/LabelLayoutListForm.h"
#include "labels/ui/LabelView.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "platform/PrintCanvas.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/StretchMove.h"
#include "printsetup/ui/PaperSourceForm.h"

#include <QActionGroup>
#include <QMenu>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QSpinBox>
#include <QTextEdit>
#include <cmath>

namespace envelopia {

// Finds a menu command by the object name given in buildMenus() or buildPopupMenus(), at whatever
// depth it sits below the window. The result is null when no action has that name.
QAction *TNewLabelForm::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// Builds the menu bar and then the context menus. It needs the view that buildControls() made, and
// it creates the paper, outline and barcode items that later calls tick or read.
void TNewLabelForm::buildMenus()
{
    // Adds one command to a menu. The object name is what action() searches for, and the command
    // runs inside reportCommandErrors(), like those of the push buttons.
    const auto item = [this](QMenu *menu, const char *caption, const char *name, std::function<void()> command) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this,
                [this, command = std::move(command)] { reportCommandErrors(m_context.dialogs, command); });
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    item(file, "&Print", "Print1", [this] { PrintClick(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    item(file, "Print &Entire List", "PrintEntireList1", [this] { PrintAllClick(); });
    item(file, "Print E&dited List", "PrintEditedList1", [this] { PrintEditedListClick(); });
    item(file, "Print &Test Sheet", "PrintTestSheet1", [this] { PrintTestSheetClick(); });
    item(file, "Pre&view Entire List...", "PreviewEntireList1", [this] { PreviewAllClick(); });
    item(file, "Previe&w Edited List...", "PreviewEditedList1", [this] { PreviewEditedListClick(); });
    file->addSeparator();
    item(file, "&Select Address Book", "SelectAddressBook1", [this] {
        // The list is filled at once from the book now open, without waiting for the window's next
        // activation.
        m_services.book.SelectAddressBook();
        refillAddressList();
    });
    item(file, "Printer Set&up...", "PrinterSetup1", [this] {
        // Puts the canvas back to one copy before the setup is opened. The setup callback is
        // optional, and calling an empty std::function would throw, hence the test.
        m_services.canvas.setCopies(1);
        if (m_services.printerSetup)
            m_services.printerSetup();
    });
    QAction *source = item(file, "Printer Paper S&ource...", "PrinterPaperSource1", [this] {
        TPaperSourceForm form(*m_services.printers, m_context, this);
        form.exec();
    });
    // The command dereferences the printer service, so it can be chosen only when there is one.
    source->setEnabled(m_services.printers != nullptr);
    // The group makes the paper items exclusive: ticking one unticks the other two.
    auto *papers = new QActionGroup(this);
    for (const auto &[caption, name, code] : {std::tuple{"&A4 label sheet", "A4labelsheet1", 9},
                                              std::tuple{"&Letter Size Label Sheet", "LetterSizeLabelSheet1", 1},
                                              std::tuple{"Le&gal Size Label Sheet", "LegalSizeLabelSheet1", 5}}) {
        QAction *a = item(file, caption, name, [this, code] { setPaperSize(code); });
        a->setCheckable(true);
        // The code is kept with the item, so showPaperSize() can find the one to tick from a
        // stored code.
        a->setData(code);
        papers->addAction(a);
        m_paperItems << a;
    }
    file->addSeparator();
    for (const auto &[caption, name] : {std::pair{"&Close", "Close1"}, std::pair{"E&xit", "Exit1"}}) {
        // Both items close this window and do nothing while refillAddressList() is at work.
        item(file, caption, name, [this] {
            if (m_listReady)
                close();
        });
    }

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Adds a command that runs one case rule over the lines of the address box. Setting the text
    // refreshes the barcode and the face through textChanged, so nothing else is called here.
    auto caseItem = [&](const char *caption, const char *name, QString (*rule)(const QString &)) {
        item(edit, caption, name, [this, rule] {
            m_view->addressBox()->setPlainText(convertLines(boxLines(), rule).join(u'\n'));
        });
    };
    caseItem("&Upper Case Address", "UpperCaseAddress1", &ToAllCaps);
    caseItem("&Mixed Case Address", "MixedCaseAddress1", &ToMixedCase);
    caseItem("&Lower Case Address", "LowerCaseAddress1", &ToLowerCase);
    edit->addSeparator();
    item(edit, "Change / Add &Return Address", "ChangeAddReturnAddress1", [this] { ChooseReturnClick(); });
    item(edit, "Change / Add  Lo&go...", "ChangeAddLogo1", [this] { ChooseLogoClick(); });
    item(edit, "Return Address &Font", "ReturnAddressFont1", [this] { chooseFont(true); });
    item(edit, "&Address Font", "AddressFont1", [this] { chooseFont(false); });
    item(edit, "&Search", "Search1", [this] { SearchClick(); });

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    // The tick itself holds the state: layoutLabel() reads it from the item at each layout, and it
    // is not part of the saved label.
    m_outlines = item(view, "&Outlines", "Outlines1", [this] { m_view->setOutlined(m_outlines->isChecked()); });
    m_outlines->setCheckable(true);
    m_smallBarcodes = item(view, "&Use Small Barcodes on Labels", "UseSmallBarcodes1", [this] {
        const bool on = m_smallBarcodes->isChecked();
        // The setting changes for this run before the configuration is written, so the choice
        // holds here even when the write fails and is reported.
        m_context.settings.setFlag(ConfigFlag::UseSmallBarcodesOnLabels, on);
        reportFileErrors(m_context.dialogs,
                         [&] { m_context.config.writeFlag(ConfigFlag::UseSmallBarcodesOnLabels, on); });
    });
    m_smallBarcodes->setCheckable(true);
    // Ticking from code sends toggled, not triggered, so showing the stored setting does not write
    // it back.
    m_smallBarcodes->setChecked(m_context.settings.flag(ConfigFlag::UseSmallBarcodesOnLabels));

    QMenu *move = menuBar()->addMenu(QStringLiteral("&Move"));
    item(move, "Move &Address", "MoveAddress1", [this] { startMove(Element::Address); });
    item(move, "Move Re&turn Address", "MoveReturnAddress1", [this] { startMove(Element::ReturnAddress); });
    item(move, "Move &Logo", "MoveLogo1", [this] { startMove(Element::Logo); });
    item(move, "Move &Barcode", "MoveBarcode1", [this] { startMove(Element::Barcode); });
    item(move, "&Resize Logo", "ResizeLogo1", [this] { startResizeLogo(); });
    item(move, "Restore &Default Positions", "RestoreDefaultPositions1", [this] { RestoreDefaultPositionsClick(); });

    QMenu *layouts = menuBar()->addMenu(QStringLiteral("&Layouts"));
    item(layouts, "&Save Current Layout", "SaveCurrentLayout1", [this] { SaveLayoutClick(); });
    item(layouts, "&Load Label Layout ", "LoadLabelLayout1", [this] { LoadLayoutClick(); });
    item(layouts, "&Restore Defaults", "RestoreDefaults1", [this] { RestoreDefaultsClick(); });
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    item(help, "&Contents", "Contents1", [this] { m_context.help.showTopic(29); })
        ->setShortcut(QKeySequence(Qt::Key_F1));
    // Passes the same helper on, so context menu commands get object names and error reports in
    // the same way.
    buildPopupMenus(item);
}

// Gives the boxes, the logo and the barcode context menus of their own, and the label around them
// one for default positions. Commands that also stand in the menu bar carry another number at the
// end, such as MoveLogo1 and MoveLogo2, so that action() can tell them apart.
void TNewLabelForm::buildPopupMenus(const std::function<QAction *(QMenu *, const char *, const char *,
                                                                  std::function<void()>)> &item)
{
    QMenu *address = contextMenuOf(m_view->addressBox(), "mnuAddress");
    item(address, "&Address Font", "AddressFont2", [this] { chooseFont(false); });
    // Chosen a second time, this hides the prefix list again. The rectangle passed on starts at
    // the lower left corner of the label view.
    item(address, "Add &Prefix", "AddPrefix2", [this] {
        if (m_prefixes->isVisible())
            m_prefixes->hide();
        else
            m_prefixes->showAt(QRect(m_view->geometry().bottomLeft(), QSize(200, 120)));
    });
    item(address, "&Move Address", "MoveAddress2", [this] { startMove(Element::Address); });
    QMenu *ret = contextMenuOf(m_view->returnBox(), "mnuReturn");
    item(ret, "&Change/Add Return Address", "ChangeAddReturnAddress2", [this] { ChooseReturnClick(); });
    item(ret, "&Return Address Font", "ReturnAddressFont2", [this] { chooseFont(true); });
    item(ret, "&Move Return Address", "MoveReturnAddress2", [this] { startMove(Element::ReturnAddress); });
    QMenu *logo = contextMenuOf(m_view->logo(), "mnuLogo");
    item(logo, "&Change / Add Logo Logo...", "ChangeAddLogo2", [this] { ChooseLogoClick(); });
    item(logo, "&Resize Logo", "ResizeLogo2", [this] { startResizeLogo(); });
    item(logo, "&Move Logo", "MoveLogo2", [this] { startMove(Element::Logo); });
    QMenu *barcode = contextMenuOf(m_view->barcode(), "mnuBarcode");
    item(barcode, "&Move Barcode", "MoveBarcode2", [this] { startMove(Element::Barcode); });
    QMenu *label = contextMenuOf(m_view, "mnuLabel");
    item(label, "Revert to &Default Positions", "RevertToDefaultPositions1", [this] { RestoreDefaultPositionsClick(); });
}

void TNewLabelForm::setPaperSize(int code)
{
    // The type keeps the paper chosen for it, in this window and the next,
    // and for the command line.
    m_labels.setPaper(m_type, code);
    m_labels.SaveLabelData();
    showPaperSize(code);
}

// Just shows the code and remembers it in the window; nothing is stored. prepare() and
// takeStoredChanges() use it for a paper already on record. setChecked() does not send triggered,
// so setPaperSize() is not called back.
void TNewLabelForm::showPaperSize(int code)
{
    m_paperSize = code;
    for (QAction *a : std::as_const(m_paperItems))
        a->setChecked(a->data().toInt() == code);
}

// Lets the user replace one of the two fonts of m_working. Backing out of the dialog changes
// nothing and saves nothing.
void TNewLabelForm::chooseFont(bool returnAddress)
{
    TFontSpec &font = returnAddress ? m_working.ReturnFont : m_working.AddressFont;
    const std::optional<TFontSpec> chosen = m_context.dialogs.chooseFont(font);
    if (!chosen)
        return;
    font = *chosen;
    // The record holds names of limited length, so the chosen name is fitted before it is saved.
    font.Name = fittedToSlot(font.Name, TFontSpec::NameCapacity, TextForm::MarkedSlot);
    // Shows the new size in its field with saving held off; the complete font is then saved once
    // below.
    syncControls();
    saveLabel();
}

void TNewLabelForm::setFontSize(bool returnAddress, int size)
{
    TFontSpec &font = returnAddress ? m_working.ReturnFont : m_working.AddressFont;
    // Stops the echo from syncControls(): writing a size into its field calls this method with the
    // value that m_working already has.
    if (font.Size == size)
        return;
    // The size fields run from 4 to 60, so their values fit the record's 16 bits.
    font.Size = qint16(size);
    layoutLabel();
    saveLabel();
}

// Switches the logo, the return address or the barcode on or off. Whatever is neither logo nor
// return address falls through to the barcode flag, so callers should pass just those three
// elements.
void TNewLabelForm::setUsed(Element element, bool on)
{
    quint8 &flag = element == Element::Logo            ? m_working.UseLogo
                   : element == Element::ReturnAddress ? m_working.UseReturn
                                                       : m_working.UseBarcode;
    // The flag is stored as a byte holding 0 or 1.
    flag = on ? 1 : 0;
    layoutLabel();
    saveLabel();
}

// The alignment is kept in the window and not in m_working, so there is nothing to save. The box
// and the drawn face are both brought in line with it.
void TNewLabelForm::setReturnAlignment(LabelAlignment alignment)
{
    m_returnAlignment = alignment;
    m_view->returnBox()->setAlignment(alignment == LabelAlignment::Centred ? Qt::AlignHCenter
                                      : alignment == LabelAlignment::Right ? Qt::AlignRight
                                                                           : Qt::AlignLeft);
    refreshFace();
}

// Applies to the face shown now and to addresses placed from now on: assignLabel() and
// FillEntireSheetClick() hand the current alignment over along with the lines.
void TNewLabelForm::setAddressAlignment(LabelAlignment alignment)
{
    m_addressAlignment = alignment;
    refreshFace();
}

QString TNewLabelForm::sizeCaptionForWindows() const
{
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    const int mode = metric ? 1 : 0;
    return FormatUnits(mode, m_working.LabelHeight) + QStringLiteral(" x ") + FormatUnits(mode, m_working.LabelWidth) +
           QStringLiteral(" Labels");
}

void TNewLabelForm::ChooseReturnClick()
{
    TSelectReturnForm form(ReturnAddressList::shared(m_context),
                           QStringLiteral("Select Return Address for: ") + sizeCaptionForWindows(), m_context.dialogs,
                           m_context.help, this);
    // The name is changed only when the window was accepted with a choice, and it is fitted to the
    // room the record has for it.
    if (form.exec() == QDialog::Accepted && form.chosenName())
        m_working.ReturnName = fittedToSlot(*form.chosenName(), TLabelSettings::ReturnNameCapacity, TextForm::MarkedSlot);
    // Runs after Cancel too, so the box shows the stored name's lines as the list holds them now.
    fillReturnBox();
    saveLabel();
}

void TNewLabelForm::ChooseLogoClick()
{
    // Taken before anything changes: the resizing below is worked out from the difference to this
    // size.
    const QSize before = m_view->logo()->size();
    TGetLogoForm form(m_context, QStringLiteral("Select Logo for: ") + sizeCaptionForWindows(), m_working.LogoFile,
                      this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The picture is loaded before the record is touched. If loading fails, the assignment does
    // not take place, so the old picture, file name and size all stay.
    if (!reportCommandErrors(m_context.dialogs, [&] { m_logoPicture = loadLogoPicture(form.logoFile()); }))
        return;
    // The new picture could be read, so the reason why an earlier one could not no longer holds
    // printing up.
    m_logoProblem.clear();
    m_view->setLogoPicture(QPixmap::fromImage(m_logoPicture));
    m_working.LogoFile = form.logoFile().left(TLabelSettings::LogoFileCapacity);
    // The logo starts at the picture's thumbnail size on the view.
    const double pixels = m_view->pixelsPerInch() * m_view->scale();
    // Turns the difference in pixels into inches. At 96 pixels per inch and scale 2 there are 192
    // to the inch, so a preview 288 wide in place of a logo 192 wide adds 96 / 192 = 0.5 inch to
    // LogoWidth. A view not yet scaled would mean dividing by zero.
    if (pixels > 0) {
        m_working.LogoWidth = float(m_working.LogoWidth + (form.preview().width() - before.width()) / pixels);
        m_working.LogoHeight = float(m_working.LogoHeight + (form.preview().height() - before.height()) / pixels);
    }
    layoutLabel();
    saveLabel();
}

void TNewLabelForm::SearchClick()
{
    TSearchForm form(m_services.book.list(), m_context.dialogs, m_context.help, this);
    form.hideSelectButton();
    form.exec();
    // The form's own result decides, not what exec() returned: anything but Use leaves the address
    // box and the list alone.
    if (form.result() != TSearchForm::Result::Use)
        return;
    const QString found = form.addressText();
    // The address found goes straight into the box. The loop below merely marks the first row of
    // that name, so with two entries of one name the box still holds the one that was found.
    m_view->addressBox()->setPlainText(found);
    const QString first = found.section(u'\n', 0, 0);
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == first) {
            // Making a row current from code is no click or activation, so showEntry() does not
            // run and the address set above stays.
            m_list->setCurrentRow(row);
            m_search->setText(first);
            break;
        }
    }
}

// Attaches the frame to one element and notes where the elements stand; commitMove() later works
// from the distance moved. A move or resize still under way is dropped first.
void TNewLabelForm::startMove(Element element)
{
    finishMove();
    m_view->setBordered(true);
    m_view->addressBox()->moveCursor(QTextCursor::End);
    m_view->addressBox()->moveCursor(QTextCursor::StartOfLine);
    // Sample digits make the barcode visible and give it a size to drag, even when the address
    // yields none or the barcode is switched off. commitMove() puts the real digits back.
    m_view->barcode()->setData(QStringLiteral("00000"));
    m_view->barcode()->show();
    m_moving = element;
    // The order is return address, address, logo, barcode, and commitMove() picks its index by the
    // same order. Change both together.
    m_startPositions = {m_view->returnBox()->pos(), m_view->addressBox()->pos(), m_view->logo()->pos(),
                        m_view->barcode()->pos()};
    m_mover->setColor(Qt::red);
    // The frame is shared with startResizeLogo(), which leaves it in resizing mode.
    m_mover->setResizing(false);
    QWidget *held = element == Element::ReturnAddress ? static_cast<QWidget *>(m_view->returnBox())
                    : element == Element::Address     ? static_cast<QWidget *>(m_view->addressBox())
                    : element == Element::Logo        ? static_cast<QWidget *>(m_view->logo())
                                                      : static_cast<QWidget *>(m_view->barcode());
    m_mover->AttachControl(held);
}

// Attaches the frame to the logo for resizing. m_moving stays None; commitMove() recognises this
// case by m_resizingLogo.
void TNewLabelForm::startResizeLogo()
{
    // Must come before the flag is raised, because ending an earlier move clears it.
    finishMove();
    m_mover->setColor(Qt::magenta);
    m_mover->setResizing(true);
    m_logoStartSize = m_view->logo()->size();
    m_resizingLogo = true;
    m_view->setBordered(true);
    m_mover->AttachControl(m_view->logo());
}

// Gives up a move or resize without storing it: m_working still has the old position and size, and
// layoutLabel() puts the element back there. Without an attached element it does nothing.
void TNewLabelForm::finishMove()
{
    if (!m_mover->HasControl())
        return;
    m_mover->DetachAll();
    m_moving = Element::None;
    m_resizingLogo = false;
    m_view->setBordered(false);
    layoutLabel();
}

// Stores the outcome of a drag. Pixels are divided by pixels per inch times scale and added to the
// stored inches: at 96 and scale 2, a drag of 48 right and 96 down adds 0.25 to the left value and
// 0.5 to the top.
void TNewLabelForm::commitMove()
{
    // Fetched before the frame lets go, since the element is needed afterwards to read its new
    // position.
    QWidget *held = m_mover->control();
    m_mover->DetachAll();
    const double pixels = m_view->pixelsPerInch() * m_view->scale();
    // A view without a scale gives 0 inches, so the record keeps its values instead of taking a
    // division by zero.
    auto inches = [pixels](int value) { return pixels > 0 ? value / pixels : 0.0; };
    if (m_resizingLogo) {
        m_resizingLogo = false;
        const QSize now = m_view->logo()->size();
        m_working.LogoWidth = float(m_working.LogoWidth + inches(now.width() - m_logoStartSize.width()));
        m_working.LogoHeight = float(m_working.LogoHeight + inches(now.height() - m_logoStartSize.height()));
    } else if (held) {
        m_view->setBordered(false);
        // Reads which element was moved and ends the move in one step, so later text changes
        // update the barcode and the face again.
        const Element element = std::exchange(m_moving, Element::None);
        const int index = element == Element::ReturnAddress ? 0 : element == Element::Address ? 1
                          : element == Element::Logo        ? 2 : 3;
        // The distance is used and not the new position, so what the record holds is adjusted by
        // the drag alone and not recomputed from whole pixels.
        const QPoint moved = held->pos() - m_startPositions[std::size_t(index)];
        float *left = element == Element::ReturnAddress ? &m_working.ReturnLeft
                      : element == Element::Address     ? &m_working.AddressLeft
                      : element == Element::Logo        ? &m_working.LogoLeft
                                                        : &m_working.BarcodeLeft;
        float *top = element == Element::ReturnAddress ? &m_working.ReturnTop
                     : element == Element::Address     ? &m_working.AddressTop
                     : element == Element::Logo        ? &m_working.LogoTop
                                                       : &m_working.BarcodeTop;
        *left = float(*left + inches(moved.x()));
        *top = float(*top + inches(moved.y()));
    }
    // Replaces the sample digits of the move with those of the address in the box.
    m_view->barcode()->setData(BarcodeDigits(boxLines(), m_context.settings.flag(ConfigFlag::UseDeliveryPointInBarcode)));
    m_mover->setColor(Qt::red);
    layoutLabel();
    saveLabel();
}

// Fills the record with the type's defaults and then puts back the logo file, the return name and
// the three switches. The other settings, fonts among them, take what the default record holds.
void TNewLabelForm::RestoreDefaultPositionsClick()
{
    finishMove();
    // Has to be a copy: m_working is overwritten below before the five kept values are read.
    const TLabelSettings kept = m_working;
    TLabelSettings &stored = m_labels.type(m_type);
    DefaultLabelContent(stored, m_type, m_context.settings.flag(ConfigFlag::MetricMode));
    m_working = stored;
    m_working.LogoFile = kept.LogoFile;
    m_working.UseLogo = kept.UseLogo;
    m_working.ReturnName = kept.ReturnName;
    m_working.UseReturn = kept.UseReturn;
    m_working.UseBarcode = kept.UseBarcode;
    // The shared record has the plain defaults at this point; this writes the kept values into it
    // as well.
    saveLabel();
    syncControls();
}

// Works like RestoreDefaultPositionsClick() but keeps nothing back: the logo file, the return name
// and the switches also come from the default record.
void TNewLabelForm::RestoreDefaultsClick()
{
    finishMove();
    TLabelSettings &stored = m_labels.type(m_type);
    DefaultLabelContent(stored, m_type, m_context.settings.flag(ConfigFlag::MetricMode));
    m_working = stored;
    saveLabel();
    syncControls();
}

void TNewLabelForm::SaveLayoutClick()
{
    if (!explainLayoutSaving(m_context.explainLayouts, this))
        return;
    const std::optional<QString> answer = m_context.dialogs.askText(
        QStringLiteral("Layout Name"), QStringLiteral("Enter a Name for the Current Layout"),
        layoutNameOf(m_layout.fileName), QString::fromLatin1(kLabelLayoutNameCharacters));
    // Backing out and a name that is not allowed both end the command without a message.
    if (!answer || !isLabelLayoutName(*answer))
        return;
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    // Units and label type go into the file name along with the layout's name, so one name can be
    // used for several types.
    const QString path = m_context.folders.dataFile(layoutFileName(*answer, metric, m_type, kLabelLayoutSuffix));
    if (QFile::exists(path)
        && !m_context.dialogs.confirm(QStringLiteral("File exists"),
                                      QStringLiteral("Do you want to overwrite \"") + *answer + QStringLiteral("?\r"),
                                      DialogButtons::YesCancel))
        return;
    // The path stays in m_layout, so the next save proposes this name again.
    m_layout.fileName = path;
    m_layout.live = m_working;
    if (m_layout.save())
        m_context.dialogs.inform(QStringLiteral("Layout saved"),
                                 QStringLiteral("Label Layout \"") + *answer + QStringLiteral("\" Saved."));
}

void TNewLabelForm::LoadLayoutClick()
{
    TLabelLayoutListForm list(m_context, m_type, this);
    if (list.empty()) {
        m_context.dialogs.inform(QStringLiteral("Layouts Not Available for this Envelope"),
                                 QStringLiteral("There are no Layouts available for this label.\r\r First configure "
                                                "the label the way you want it,\r then use the \"Save Current "
                                                "Layout\" menu item.\r\rYou can save many Layouts for future use."));
        return;
    }
    if (list.exec() != QDialog::Accepted)
        return;
    // The layout object starts from the current settings and loads into its own copy. m_working
    // takes that over only after a successful load, so a failed one leaves the label as it was.
    m_layout.fileName = list.chosenPath();
    m_layout.live = m_working;
    if (m_layout.load())
        m_working = m_layout.live;
    else
        m_context.dialogs.inform(QStringLiteral("Can't load"), QStringLiteral("Unable to load ") + list.chosenPath());
    // Controls first, with saving held off, then one save of the whole record. After a failed load
    // this writes back the settings that were already in use.
    syncControls();
    saveLabel();
}

} // namespace envelopia
