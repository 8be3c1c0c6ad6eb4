/*
 * Leads the user from an import file to a description of its format and the fields of its first
 * record. A new path has its encoding and format guessed from the file, and the controls are set
 * to match. Later choices change m_format or m_encoding and must then run the refresh chain,
 * because the lines, records and table shown are derived copies: refreshPreview covers text and
 * ruler, refreshRecords the records, refreshGrid the table. Next goes from the file page to the
 * page that fits the type, and from there accepts the dialog.
 */
#include "exchange/ui/GetImportFieldsForm.h"

#include "common/RegularFile.h"

#include "exchange/BookImport.h"
#include "exchange/RecordSplitter.h"
#include "exchange/ui/ColumnBreakRuler.h"
#include "platform/Dialogs.h"
#include "platform/ui/PlacedWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace envelopia {
namespace {

// Only the head of a file is read for the preview, however large the file.
constexpr qint64 kHeadBytes = 256 * 1024;
// Limits the table only: fields past the hundredth are left out of the preview but stay in the
// parsed record.
constexpr int kGridColumns = 100;
// Gives the order in the combo box. Each entry carries its enum value as data and is looked up by
// that, so the order can change freely.
constexpr TextEncoding kEncodings[] = {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                                       TextEncoding::Utf16BE, TextEncoding::Windows1252};

// The ids come back through idClicked and button(), so the handlers and fileChanged depend on the
// numbers given here. The extra widget is placed behind the button captioned "Other"; with another
// caption it would not enter the layout.
QGroupBox *radioGroup(const QString &title, QButtonGroup *group, const QList<std::pair<QString, int>> &items,
                      QWidget *extra = nullptr)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QHBoxLayout(box);
    for (const auto &[caption, id] : items) {
        auto *radio = new QRadioButton(caption);
        group->addButton(radio, id);
        layout->addWidget(radio);
        if (extra && caption == QLatin1String("Other"))
            layout->addWidget(extra);
    }
    layout->addStretch(1);
    return box;
}

} // namespace

TGetImportFieldsForm::TGetImportFieldsForm(Dialogs &dialogs, QWidget *parent) : GradientDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("GetImportFieldsForm"));
    setWindowTitle(QStringLiteral("Read Import Fields"));
    m_pages = new QStackedWidget;

    // Page 1: the file.
    auto *first = new QWidget;
    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("edFileName"));
    // Typing, Browse and setFile all end in this signal, so a changed path is examined in one
    // place.
    connect(m_file, &QLineEdit::textChanged, this, &TGetImportFieldsForm::fileChanged);
    auto *browse = new QPushButton(QStringLiteral("B&rowse..."));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TGetImportFieldsForm::BrowseClick);
    m_typeBox = new QGroupBox;
    m_delimited = new QRadioButton(QStringLiteral("Variable length records (delimited fields)"));
    m_fixed = new QRadioButton(QStringLiteral("Fixed length records (aligned fields)"));
    auto *typeLayout = new QVBoxLayout(m_typeBox);
    typeLayout->addWidget(m_delimited);
    typeLayout->addWidget(m_fixed);
    // Watching one button is enough: the two exclude each other within their box, so this toggle
    // reports a change in either direction.
    connect(m_fixed, &QRadioButton::toggled, this, [this](bool on) {
        m_format.type = on ? ImportFileType::Fixed : ImportFileType::Delimited;
        refreshRecords();
    });
    m_encodings = new QComboBox;
    m_encodings->setObjectName(QStringLiteral("cbEncoding"));
    for (const TextEncoding e : kEncodings)
        m_encodings->addItem(encodingName(e), int(e));
    // activated is sent for the user's choices only, so the setCurrentIndex calls in fileChanged
    // and setEncoding do not lead back here.
    connect(m_encodings, &QComboBox::activated, this,
            [this](int index) { setEncoding(TextEncoding(m_encodings->itemData(index).toInt())); });
    m_previewBox = new QPlainTextEdit;
    m_previewBox->setReadOnly(true);
    m_previewBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_previewBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File to import:")));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto *encodingRow = new QHBoxLayout;
    encodingRow->addWidget(new QLabel(QStringLiteral("Characters:")));
    encodingRow->addWidget(m_encodings);
    encodingRow->addStretch(1);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addLayout(fileRow);
    firstLayout->addWidget(m_typeBox);
    firstLayout->addLayout(encodingRow);
    firstLayout->addWidget(new QLabel(QStringLiteral("File preview  :")));
    firstLayout->addWidget(m_previewBox, 1);
    // Stays hidden until Browse is clicked.
    m_typeBox->hide();

    // Page 2: delimited.
    auto *second = new QWidget;
    m_separators = new QButtonGroup(this);
    m_other = new QLineEdit;
    m_other->setMaxLength(1);
    m_other->setMaximumWidth(30);
    // Typing counts only while "Other" (id 2) is checked. Emptying the box leaves the last
    // separator in force.
    connect(m_other, &QLineEdit::textChanged, this, [this] {
        if (m_separators->checkedId() == 2 && !m_other->text().isEmpty())
            setSeparator(m_other->text().at(0));
    });
    QGroupBox *separators = radioGroup(QStringLiteral("Choose the separator character (between the fields)"),
                                       m_separators,
                                       {{QStringLiteral("Comma"), 0}, {QStringLiteral("Tab"), 1},
                                        {QStringLiteral("Other"), 2}, {QStringLiteral("Semicolon"), 3},
                                        {QStringLiteral("Space"), 4}},
                                       m_other);
    connect(m_separators, &QButtonGroup::idClicked, this, [this](int id) {
        // Indexed by button id, so the order must match the ids above. "Other" with an empty box
        // gives a space until a character is typed.
        const QChar chosen[] = {u',', u'\t', m_other->text().isEmpty() ? QChar(u' ') : m_other->text().at(0), u';',
                                u' '};
        setSeparator(chosen[id]);
    });
    m_quotes = new QButtonGroup(this);
    QGroupBox *quotes = radioGroup(QStringLiteral("Choose a string delimiter"), m_quotes,
                                   {{QStringLiteral("\""), 0}, {QStringLiteral("'"), 1}, {QStringLiteral("None"), 2}});
    connect(m_quotes, &QButtonGroup::idClicked, this, [this](int id) {
        setQuote(id == 0 ? std::optional<QChar>(u'"') : id == 1 ? std::optional<QChar>(u'\'') : std::nullopt);
    });
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("sgPreview"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultSectionSize(70);
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(separators);
    secondLayout->addWidget(quotes);
    secondLayout->addWidget(m_grid, 1);

    // Page 3: fixed columns.
    auto *third = new QWidget;
    m_ruler = new ColumnBreakRuler;
    // Copies each edit into the format, so parsing uses the breaks shown. setBreaks sends no
    // signal, so refreshing the ruler does not come back through here.
    connect(m_ruler, &ColumnBreakRuler::breaksChanged, this, [this] { m_format.columnBreaks = m_ruler->breaks(); });
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_ruler);
    scroll->setWidgetResizable(false);
    auto *thirdLayout = new QVBoxLayout(third);
    thirdLayout->addWidget(new QLabel(QStringLiteral("Select the NEXT button to use the fields below")));
    thirdLayout->addWidget(scroll, 1);

    m_pages->addWidget(first);
    m_pages->addWidget(second);
    m_pages->addWidget(third);

    m_back = new QPushButton(QStringLiteral("< &Back"));
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &TGetImportFieldsForm::BackClick);
    // Enter goes on to the next page (never opens Browse).
    m_next = new QPushButton(QStringLiteral("&Next >"));
    m_next->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &TGetImportFieldsForm::NextClick);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resizeForFont(*this, {720, 480});
    // The path is still empty, so this first run disables Next and Back and clears the previews.
    // It has to come last because it uses widgets from all parts of the form.
    fileChanged();
}

QString TGetImportFieldsForm::path() const
{
    return m_file->text();
}

int TGetImportFieldsForm::page() const
{
    // Pages count from 1 here, while the stacked widget's indexes start at 0.
    return m_pages->currentIndex() + 1;
}

void TGetImportFieldsForm::setFile(const QString &path)
{
    m_file->setText(path);
}

void TGetImportFieldsForm::BrowseClick()
{
    const QString chosen = m_dialogs.chooseFile(
        {QStringLiteral("Open File"),
         QStringLiteral("Address files (*.csv *.txt *.tsv *.tab *.vcf *.CSV *.TXT *.TSV *.VCF);;Text Files (*.txt);;"
                        "CSV Files (*.csv);;vCard Files (*.vcf);;All Files (*)"),
         QFileInfo(path()).absolutePath(), {}, {}, false});
    m_typeBox->show();
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

// Starts over for the current path, so format choices made for an earlier path are replaced by a
// fresh proposal. Next is enabled by the file's existence alone.
void TGetImportFieldsForm::fileChanged()
{
    const QFileInfo info(path());
    const bool exists = info.isFile();
    m_next->setEnabled(exists);
    m_back->setEnabled(false);
    // Emptied first, so a file that cannot be opened does not show the bytes of the one before.
    m_head.clear();
    if (!exists) {
        m_preview.clear();
        m_lines.clear();
        m_previewBox->clear();
        return;
    }
    QFile file(path());
    // Stands when the file cannot be opened; otherwise detection replaces it.
    m_encoding = TextEncoding::Utf8;
    if (openRegularFile(file, kLargestImport)) {
        // The encoding from the whole file: one accented letter far down
        // decides it as much as one in the first line.
        m_encoding = detectTextEncoding(file);
        m_head = file.read(kHeadBytes);
    }
    m_encodings->setCurrentIndex(m_encodings->findData(int(m_encoding)));
    const QString head = headText();
    // Records, not lines: an address of three lines inside quotes is one
    // record; a separator that splits every record alike is taken first.
    m_format = proposeFormat(head);
    // The lines can be cut only now, since their line end is part of the proposed format.
    m_lines = readLines(head, m_format.lineEnd, kPreviewLines);
    // Checking either button may toggle m_fixed, whose handler would refresh the records before
    // the preview is up to date. Blocked here, the refresh happens once, at the end.
    const QSignalBlocker quiet(m_fixed);
    (m_format.type == ImportFileType::Fixed ? m_fixed : m_delimited)->setChecked(true);
    // Uses the ids given to radioGroup: 1 for tab, 3 for semicolon, 0 for comma. setChecked does
    // not send idClicked, so marking the buttons does not run setSeparator or setQuote.
    const int separatorId = m_format.separator == u'\t' ? 1 : m_format.separator == u';' ? 3 : 0;
    m_separators->button(separatorId)->setChecked(true);
    m_quotes->button(0)->setChecked(true);
    refreshPreview();
}

// Has to run after a change of type, separator, quote or encoding. A new quote character can move
// the record boundaries themselves, so splitting the old records again would not be enough.
void TGetImportFieldsForm::refreshRecords()
{
    // A delimited file is shown record by record: a line break inside
    // quotes stays in its field.
    m_preview = m_format.type == ImportFileType::Fixed ? m_lines : readRecords(headText(), m_format, kPreviewLines);
    refreshGrid();
}

// The head is kept as undecoded bytes, so another encoding can be tried without reading the file
// again.
QString TGetImportFieldsForm::headText() const
{
    return decodeText(m_head, m_encoding);
}

// Keeps the format as it is, so a separator or column breaks already chosen survive the change.
// Only the text is decoded and cut into lines again.
void TGetImportFieldsForm::setEncoding(TextEncoding encoding)
{
    m_encoding = encoding;
    m_encodings->setCurrentIndex(m_encodings->findData(int(encoding)));
    m_lines = readLines(headText(), m_format.lineEnd, kPreviewLines);
    refreshPreview();
}

// Expects m_lines and m_format to be current. The records come last, as a fixed-length file takes
// them straight from m_lines.
void TGetImportFieldsForm::refreshPreview()
{
    m_previewBox->setPlainText(m_lines.join(u'\n'));
    m_ruler->setLines(m_lines);
    m_ruler->setBreaks(m_format.columnBreaks);
    refreshRecords();
}

void TGetImportFieldsForm::setSeparator(QChar separator)
{
    m_format.separator = separator;
    refreshRecords();
}

void TGetImportFieldsForm::setQuote(std::optional<QChar> quote)
{
    m_format.quote = quote;
    refreshRecords();
}

// The table grows to its widest record: records of 3, 5 and 4 fields end in 5 columns. The column
// count is raised before the cells are filled, because setItem needs a cell that exists.
void TGetImportFieldsForm::refreshGrid()
{
    m_grid->clear();
    m_grid->setRowCount(int(m_preview.size()));
    int columns = 0;
    for (int row = 0; row < m_preview.size(); ++row) {
        const QStringList fields = splitDelimited(m_preview[row], m_format.separator, m_format.quote);
        columns = qMax(columns, qMin(int(fields.size()), kGridColumns));
        m_grid->setColumnCount(columns);
        for (int column = 0; column < fields.size() && column < kGridColumns; ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(fields[column]));
    }
}

void TGetImportFieldsForm::NextClick()
{
    if (page() == 1 && bringsOwnFields(path())) {
        // Cards bring their own fields: nothing to set here.
        m_sourceFields.clear();
        accept();
        return;
    }
    if (page() == 1) {
        // Index 2 is the page with the ruler, index 1 the one with separators and quotes.
        m_pages->setCurrentIndex(m_format.type == ImportFileType::Fixed ? 2 : 1);
        m_back->setEnabled(true);
        return;
    }
    // value(0) gives an empty string when there is no record, so an empty file needs no check of
    // its own here.
    m_sourceFields = parseLine(m_format, m_preview.value(0));
    accept();
}

// Takes the second record, because the first already supplies the source fields. With fewer than
// two records the result is empty.
QStringList TGetImportFieldsForm::sampleRecord() const
{
    return m_preview.size() > 1 ? parseLine(m_format, m_preview[1]) : QStringList();
}

// Leaves m_format untouched, so going on again shows the separators or breaks as they were left.
void TGetImportFieldsForm::BackClick()
{
    m_pages->setCurrentIndex(0);
    m_back->setEnabled(false);
}

} // namespace envelopia
