/*
 * Lets the user map a file's fields to address lines and optional fields, then reads the file's
 * entries and puts them into a new book or adds them to the current one. The list widgets
 * themselves hold the mapping: listedMapping turns their names back into field positions, mapping
 * substitutes a recognised export's own mapping while its filling is untouched, and refreshSample
 * shows the outcome. chooseTarget has to run before BeginImportClick, which acts on the stored
 * target. Both ways of importing go through readEntries and touch no book until it has succeeded.
 * Two free functions ask for the target and for the new book's name.
 */
#include "exchange/ui/ImportForm.h"

#include "addressbook/AddressBookDocument.h"
#include "addressbook/AddressBookFile.h"
#include "addressbook/UnicodeBookNotice.h"
#include "addressbook/ui/MiscCaptionsForm.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "exchange/ui/BackgroundImport.h"
#include "exchange/ui/ImportFieldLists.h"
#include "exchange/ui/SourceViewForm.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace envelopia {

// m_known is worked out from m_import because source has already been moved from, so m_import must
// be declared before m_known in the class. A file that brings its own fields is not tested for a
// known export, which leaves m_known empty.
TImportForm::TImportForm(AppContext &context, TNoDBFform &book, ImportSource source, const QStringList &sourceFields,
                         QWidget *parent)
    : GradientDialog(parent), m_context(context), m_book(book), m_import(std::move(source)),
      m_sourceNames(sourceFieldNames(sourceFields)),
      m_known(bringsOwnFields(m_import.path) ? std::nullopt : recogniseExport(sourceFields, m_import.sender))
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import Address Data"));
    // Only the five-field lines can call this, since a one-field slot replaces its content instead
    // of refusing; that is why the message speaks of address lines alone.
    const auto full = [this] {
        m_context.dialogs.inform(QStringLiteral("Too many fields"),
                                 QStringLiteral("An address line takes at most five fields."));
    };
    m_source = new SourceFieldList;
    m_source->setObjectName(QStringLiteral("lbSource"));
    m_source->addItems(m_sourceNames);

    auto *lines = new QGridLayout;
    for (int n = 0; n < 5; ++n) {
        auto *list = new MappedFieldList(ImportMapping::FieldsPerLine, full);
        list->setObjectName(QStringLiteral("lbLine%1").arg(n + 1));
        list->setFlow(QListView::LeftToRight);
        list->setMaximumHeight(40);
        // Drops, the Delete key and addField all emit changed, so the samples follow those edits
        // without further calls.
        connect(list, &MappedFieldList::changed, this, &TImportForm::refreshSample);
        m_lines[std::size_t(n)] = list;
        auto *add = new QToolButton;
        add->setText(QStringLiteral(">"));
        // n is captured by value, because the loop variable is gone by the time a button is
        // clicked.
        connect(add, &QToolButton::clicked, this, [this, n] { addToLine(n); });
        auto *remove = new QToolButton;
        remove->setText(QStringLiteral("<"));
        connect(remove, &QToolButton::clicked, this, [this, n] { removeFromLine(n); });
        lines->addWidget(new QLabel(QStringLiteral("Line %1").arg(n + 1)), n, 0);
        lines->addWidget(add, n, 1);
        lines->addWidget(remove, n, 2);
        lines->addWidget(list, n, 3);
    }
    auto *misc = new QGridLayout;
    for (int k = 0; k < 5; ++k) {
        auto *slot = new MappedFieldList(1, full);
        slot->setObjectName(QStringLiteral("lbMisc%1").arg(k + 1));
        slot->setMaximumHeight(26);
        m_misc[std::size_t(k)] = slot;
        m_captions[std::size_t(k)] = new QLabel;
        misc->addWidget(m_captions[std::size_t(k)], k, 0);
        misc->addWidget(slot, k, 1);
    }
    m_sample = new QPlainTextEdit;
    m_sample->setReadOnly(true);
    m_sample->setMaximumHeight(100);
    m_sample->setToolTip(QStringLiteral("The address lines by the names of their fields"));
    m_sampleValues = new QPlainTextEdit;
    m_sampleValues->setObjectName(QStringLiteral("SampleRecord"));
    m_sampleValues->setReadOnly(true);
    m_sampleValues->setMaximumHeight(100);
    m_sampleValues->setToolTip(QStringLiteral("The same lines made from a record of the file"));
    m_sampleBox = new QWidget;
    auto *sampleLayout = new QVBoxLayout(m_sampleBox);
    sampleLayout->setContentsMargins(0, 0, 0, 0);
    sampleLayout->addWidget(new QLabel(QStringLiteral("A record of the file in these lines:")));
    sampleLayout->addWidget(m_sampleValues);
    // Stays hidden until setSampleRecord supplies a record that is not empty.
    m_sampleBox->hide();
    m_skipHeader = new QCheckBox(QStringLiteral("Skip header line"));
    m_reader = new BackgroundImport(this);

    auto *viewSource = new QPushButton(QStringLiteral("&View Source"));
    connect(viewSource, &QPushButton::clicked, this, &TImportForm::ViewSourceClick);
    auto *begin = new QPushButton(QStringLiteral(" &Begin Import "));
    // BeginImportClick takes a string, which the bool of clicked cannot supply, so a lambda calls
    // it with its default argument.
    connect(begin, &QPushButton::clicked, this, [this] { BeginImportClick(); });
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Source File fields")));
    left->addWidget(m_source, 1);
    left->addWidget(m_skipHeader);
    auto *right = new QVBoxLayout;
    right->addLayout(lines);
    right->addWidget(new QLabel(QStringLiteral("Drag fields from Source list to save in additional data fields")));
    right->addLayout(misc);
    right->addWidget(m_sample);
    right->addWidget(m_sampleBox);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(viewSource);
    buttons->addWidget(begin);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Source File:    ") + m_import.path));
    layout->addWidget(new QLabel(bringsOwnFields(m_import.path)
                                     ? QStringLiteral("vCards and LDIF files bring their own fields: name, organisation, "
                                                      "address, telephone, fax, e-mail, other telephone, note")
                                     : QStringLiteral("Drag and Drop or use arrows to move selected fields")));
    if (m_known) {
        auto *known = new QLabel(QStringLiteral("The header is that of %1: the lines are filled in for it (the "
                                                "home address when the business one is empty, the country when "
                                                "it is not yours). Change them to map by hand.")
                                     .arg(m_known->description));
        known->setObjectName(QStringLiteral("lbRecognised"));
        known->setWordWrap(true);
        layout->addWidget(known);
    }
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    refreshCaptions();
    // The filling has to wait until the widgets exist: each name added to a line triggers
    // refreshSample, which reads the lines and writes to both sample boxes. The header box is
    // ticked because a recognised export was known by its header, so the first record is no entry.
    if (m_known) {
        fillFrom(m_known->shown);
        m_skipHeader->setChecked(true);
    }
    resizeForFont(*this, {760, 520});
}

// Goes through addField, so capacity and signals work as they do for a user's edit. It adds to
// what the lines already hold and therefore expects them to be empty. A negative position in misc
// means that the optional field stays unused.
void TImportForm::fillFrom(const ImportMapping &shown)
{
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        for (const int position : shown.lines[n])
            m_lines[n]->addField(m_sourceNames.value(position));
    }
    for (std::size_t k = 0; k < m_misc.size(); ++k) {
        if (shown.misc[k] >= 0)
            m_misc[k]->addField(m_sourceNames.value(shown.misc[k]));
    }
    refreshSample();
}

bool TImportForm::skipsHeader() const
{
    return m_skipHeader->isChecked();
}

void TImportForm::refreshCaptions()
{
    for (int k = 0; k < 5; ++k)
        m_captions[std::size_t(k)]->setText(m_book.captions().texts[std::size_t(k)]);
}

// Stores the target that BeginImportClick later acts on, and returns false only for Cancel. For a
// new book the captions may be changed first; refreshCaptions then copies them to the labels, and
// importIntoNewBook writes the book's captions into the file. Declining that question does not
// stop the import.
bool TImportForm::chooseTarget(ImportTarget target)
{
    m_target = target;
    if (target == ImportTarget::Cancel)
        return false;
    if (target == ImportTarget::NewBook
        && m_context.dialogs.confirm(QStringLiteral("Change Field Identifiers"),
                                     QStringLiteral("You can change the field identifiers for the Optional Data Fields "
                                                    "to conform to your data.\n\nDo you want to do it now?"),
                                     DialogButtons::YesNo)) {
        m_book.ChangeCaptionsClick();
        refreshCaptions();
    }
    // A recognised export's header may end in an empty name (a comma after
    // its last field); it is still a header.
    if (hasEmptySourceField(m_sourceNames) && !m_known)
        m_context.dialogs.inform(QStringLiteral("No header record"),
                                 QStringLiteral("There is no header record.\nYou are viewing actual data.\nThere is "
                                                "one or more empty fields in the first record.\nClick on \"View "
                                                "Source\" to view more records"));
    return true;
}

void TImportForm::addToLine(int line)
{
    if (m_source->count() == 0) {
        m_context.dialogs.inform(QStringLiteral("No Items"), QStringLiteral("No items in source list"));
        return;
    }
    // Several fields can be selected in the source list, but the arrow adds only the first,
    // whereas a drag takes them all. With nothing selected the click has no effect.
    const QList<QListWidgetItem *> chosen = m_source->selectedItems();
    if (!chosen.isEmpty())
        m_lines[std::size_t(line)]->addField(chosen.first()->text());
}

void TImportForm::removeFromLine(int line)
{
    MappedFieldList *list = m_lines[std::size_t(line)];
    if (list->selectedItems().isEmpty()) {
        m_context.dialogs.inform(QStringLiteral("None selected"), QStringLiteral("No items selected"));
        return;
    }
    // Deleting an item takes it out of its list but does not emit changed, so the samples have to
    // be refreshed by hand.
    qDeleteAll(list->selectedItems());
    refreshSample();
}

// An empty name empties the slot and any other replaces its content. A name that is no source
// field becomes position -1 in listedMapping, the same value as an empty slot.
void TImportForm::setMisc(int k, const QString &name)
{
    if (name.isEmpty())
        m_misc[std::size_t(k)]->clear();
    else
        m_misc[std::size_t(k)]->addField(name);
}

// Row numbers serve as field positions here, which holds because a drop on the source list never
// inserts or reorders anything. When the record has fewer fields than the list has rows, value()
// gives the remaining rows an empty tooltip. An empty record hides the sample box.
void TImportForm::setSampleRecord(const QStringList &fields)
{
    m_sampleRecord = fields;
    for (int row = 0; row < m_source->count(); ++row)
        m_source->item(row)->setToolTip(fields.value(row));
    m_sampleBox->setVisible(!fields.isEmpty());
    refreshSample();
}

void TImportForm::setSkipHeader(bool on)
{
    m_skipHeader->setChecked(on);
}

QString TImportForm::sampleText() const
{
    return m_sample->toPlainText();
}

QString TImportForm::sampleRecordText() const
{
    return m_sampleValues->toPlainText();
}

// Builds two texts from the same lines, one of field names and one of the sample record's values.
// Lines without fields are left out of both, while a line whose values are all blank still adds an
// empty row to the second, so the rows of the two texts match unless a composed entry replaces the
// values. Each row is cut to AddressRecord::FieldCapacity characters.
void TImportForm::refreshSample()
{
    QStringList names;
    QStringList values;
    const ImportMapping listed = listedMapping();
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        if (m_lines[n]->count() == 0)
            continue;
        names << m_lines[n]->names().join(u' ').trimmed().left(AddressRecord::FieldCapacity);
        QStringList line;
        for (const int position : listed.lines[n])
            line << m_sampleRecord.value(position).trimmed();
        // Blank values are dropped before joining, so that no double spaces appear: "North", ""
        // and "Hall" become "North Hall".
        line.removeAll(QString());
        values << line.join(u' ').left(AddressRecord::FieldCapacity);
    }
    // A recognised export's own composition shows the record as the entry
    // it becomes: its lines in the order of the address's country.
    if (const ImportMapping used = mapping(); used.compose) {
        const std::optional<AddressRecord> entry = buildEntry(m_sampleRecord, used);
        values = entry ? entry->addressText() : QStringList();
    }
    m_sample->setPlainText(names.join(u'\n'));
    m_sampleValues->setPlainText(values.join(u'\n'));
}

// Compares the positions now listed with those the export was filled in with. While lines and
// optional fields both match, the export's own mapping is used; a single changed field switches
// the whole import to what is listed. Nothing is remembered between calls, so putting the field
// back brings the export's mapping back too.
ImportMapping TImportForm::mapping() const
{
    const ImportMapping listed = listedMapping();
    if (m_known && listed.lines == m_known->shown.lines && listed.misc == m_known->shown.misc)
        return m_known->mapping;
    return listed;
}

ImportMapping TImportForm::listedMapping() const
{
    // A name stands for the first source field of that name.
    ImportMapping mapping;
    // The order within a line is kept: with source names A, B and C, a line listing C and then A
    // becomes the positions 2, 0.
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        for (const QString &name : m_lines[n]->names())
            mapping.lines[n] << int(m_sourceNames.indexOf(name));
    }
    for (std::size_t k = 0; k < m_misc.size(); ++k) {
        const QStringList names = m_misc[k]->names();
        // -1 marks an unused optional field, which fillFrom skips when it reads a mapping.
        mapping.misc[k] = names.isEmpty() ? -1 : int(m_sourceNames.indexOf(names.first()));
    }
    return mapping;
}

// Works on a copy of m_import with the present mapping and header choice, so the form can be
// changed and the import tried again. A file that would not open, an error and a cancellation each
// get their own message and return false; callers must then leave reading.entries unused.
bool TImportForm::readEntries(ImportReading &reading)
{
    ImportSource source = m_import;
    source.mapping = mapping();
    source.skipHeader = m_skipHeader->isChecked();
    reading = m_reader->read(source);
    if (!reading.opened) {
        m_context.dialogs.inform(QStringLiteral("Can't open"), QStringLiteral("Can't open ") + m_import.path);
        return false;
    }
    if (!reading.error.isEmpty()) {
        m_context.dialogs.inform(QStringLiteral("Can't import"), m_import.path + QStringLiteral(": ") + reading.error +
                                                                     QStringLiteral(".\n\nNothing was imported."));
        return false;
    }
    if (reading.cancelled) {
        m_context.dialogs.inform(QStringLiteral("Import cancelled"),
                                 QStringLiteral("The import was cancelled; nothing was imported."));
        return false;
    }
    return true;
}

// Returns true only after an import has run to its end and the form has been accepted; false
// leaves the form open for another try. A caller who passes a name bypasses askNewBookName, and
// with it the length, character and overwrite checks.
bool TImportForm::BeginImportClick(const QString &newBookName)
{
    if (m_target == ImportTarget::NewBook) {
        const QString name = newBookName.isEmpty() ? askNewBookName(m_context, this) : newBookName;
        // Files that bring their own fields may go ahead with empty lists, since their entries do
        // not depend on the fields mapped here.
        if (!mapping().hasLine1() && !bringsOwnFields(m_import.path)) {
            m_context.dialogs.inform(QStringLiteral("Select fields"), QStringLiteral("Select fields to use"));
            return false;
        }
        return importIntoNewBook(name);
    }
    if (m_target == ImportTarget::Append) {
        if (!mapping().hasLine1() && !bringsOwnFields(m_import.path)) {
            m_context.dialogs.inform(QStringLiteral("Select fields"), QStringLiteral("Select fields to use"));
            return false;
        }
        return appendToCurrentBook();
    }
    return false;
}

// Reads first and writes afterwards, so a failed or cancelled reading creates no file. An empty
// name, which is what a cancelled name dialog returns, ends here with a message.
bool TImportForm::importIntoNewBook(const QString &name)
{
    const QString path = m_context.folders.dataFile(name + QStringLiteral(".ADD"));
    if (name.isEmpty()) {
        m_context.dialogs.inform(QStringLiteral("Can't make file"), QStringLiteral("Can't make ") + path);
        return false;
    }
    BusyCursor busy;
    ImportReading reading;
    if (!readEntries(reading))
        return false;
    // Declared outside the try block because the notice after it needs the form the file was
    // written in. The initial value is never used, as a failed write returns.
    TextForm form = TextForm::Cp1252;
    try {
        form = writeAddressFile(path, reading.entries, m_book.captions().list());
    } catch (const MessageError &) {
        m_context.dialogs.inform(QStringLiteral("Can't make file"), QStringLiteral("Can't make ") + path);
        return false;
    }
    tellOnceAboutUnicodeBooks(m_context, form);
    m_context.dialogs.inform(QStringLiteral("Records saved"),
                             importSummary(int(reading.entries.size()), QStringLiteral("Saved to: "), path,
                                           reading.report));
    // The new book is shown; the configured book and the recent list stay.
    m_book.list().fileName = path;
    // read() is given no path, so the list's fileName has to be set before this call.
    m_book.document().read();
    m_book.refillAndSelectFirst();
    accept();
    return true;
}

// The order matters: the backup copy is made before save(), while the file still holds the old
// entries, and the new entries join the list only after the whole reading has succeeded. Declining
// the question leaves both files alone; a failed or cancelled reading leaves the book as it was,
// though the backup copy may already exist.
bool TImportForm::appendToCurrentBook()
{
    const QString book = m_book.currentBook();
    const QString bookName = QFileInfo(book).fileName();
    const QString backup = importBackupPath(book);
    // One question: what is added where, and the name of the backup copy.
    if (!m_context.dialogs.confirm(QStringLiteral("Append"),
                                   QStringLiteral("The current address file is: ") + book +
                                       QStringLiteral(".\n\ndo you want to add the data\nin  ") +
                                       QFileInfo(m_import.path).fileName() + QStringLiteral("\nto  ") + bookName +
                                       QStringLiteral("?\n\nA backup copy of ") + bookName +
                                       QStringLiteral(" will be called: ") + QFileInfo(backup).fileName(),
                                   DialogButtons::OkCancel))
        return false;
    try {
        CopyFileTo(book, backup);
    } catch (const MessageError &) {
        m_context.dialogs.inform(QStringLiteral("Can't create"), QStringLiteral("can't create ") + backup);
    }
    BusyCursor busy;
    ImportReading reading;
    if (!readEntries(reading))
        return false;
    for (const AddressRecord &entry : std::as_const(reading.entries))
        m_book.list().append(entry);
    m_book.document().save();
    m_context.dialogs.inform(QStringLiteral("Records appended"),
                             importSummary(int(reading.entries.size()), QStringLiteral("appended to: "), book,
                                           reading.report));
    m_book.document().read();
    m_book.refillAndSelectFirst();
    accept();
    return true;
}

// show() returns at once, so the user can go on mapping beside the viewer. WA_DeleteOnClose frees
// each viewer when it is closed; without it every click would leave another one alive until the
// form, its parent, is destroyed. A file that no longer exists opens nothing.
void TImportForm::ViewSourceClick()
{
    if (!QFileInfo::exists(m_import.path))
        return;
    auto *viewer = new TSourceViewForm(m_import.path, m_context.dialogs, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

// Each button accepts the dialog, so the answer is read from chosen and not from the result of
// exec(). Because chosen starts as Cancel, closing the window or pressing Escape counts as Cancel.
ImportTarget askImportTarget(QWidget *parent)
{
    GradientDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Import"));
    ImportTarget chosen = ImportTarget::Cancel;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("New Address File?")));
    auto *buttons = new QHBoxLayout;
    for (const auto &[caption, target] : {std::pair{"New Address File", ImportTarget::NewBook},
                                          std::pair{"Append to Current File", ImportTarget::Append},
                                          std::pair{" &Cancel ", ImportTarget::Cancel}}) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        // dialog and chosen can be captured by reference because exec() returns before either goes
        // out of scope; target is copied, as it changes with each turn of the loop.
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &chosen, target] {
            chosen = target;
            dialog.accept();
        });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    dialog.exec();
    return chosen;
}

// Returns the name in upper case without its extension, or an empty string when the user gives up.
// The path checked here must be built as importIntoNewBook builds it, or the overwrite question
// would concern a different file.
QString askNewBookName(AppContext &context, QWidget *parent)
{
    GradientDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("GetAddressNameForm"));
    dialog.setWindowTitle(QStringLiteral("Enter the address file name"));
    auto *field = new QLineEdit;
    field->setMaxLength(8);
    // The pattern also matches an empty field, so the user can clear it; emptiness is dealt with
    // when the button is clicked.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), field));
    auto *result = new QLabel(QStringLiteral(".ADD"));
    QObject::connect(field, &QLineEdit::textEdited, field, [field, result](const QString &text) {
        // setText puts the cursor at the end, so its place is saved and restored: typing b between
        // A and C leaves it at 2, not 3. textEdited fires only for the user's edits, so setText
        // does not call this handler again.
        const int caret = field->cursorPosition();
        field->setText(text.toUpper());
        field->setCursorPosition(caret);
        result->setText(text.toUpper() + QStringLiteral(".ADD"));
    });
    QString name;
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    QObject::connect(close, &QPushButton::clicked, &dialog, [&] {
        const QString typed = field->text().toUpper();
        if (typed.isEmpty()) {
            // Yes gives up and closes the dialog; Cancel goes back to the field.
            if (context.dialogs.confirm(QStringLiteral("Enter a name"),
                                        QStringLiteral("You must enter a file name.\n Do you want to cancel?\n"),
                                        DialogButtons::YesCancel))
                dialog.reject();
            return;
        }
        const QString path = context.folders.dataFile(typed + QStringLiteral(".ADD"));
        if (QFileInfo::exists(path)
            && !context.dialogs.confirm(QStringLiteral("Overwrite?"),
                                        QStringLiteral("Overwrite existing ") + path + u'?', DialogButtons::YesCancel))
            return;
        // Set only after the checks have passed, so every other way out of the dialog returns the
        // empty string.
        name = typed;
        dialog.accept();
    });
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Enter a file name:")));
    layout->addWidget(field);
    layout->addWidget(result);
    layout->addWidget(close);
    dialog.exec();
    return name;
}

} // namespace envelopia
