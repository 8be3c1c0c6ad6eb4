#pragma once
// TImportForm ("Import Address Data"): which source fields make each address
// line and optional field, then the entries written into a new book or
// appended to the current one.
#include "exchange/BookImport.h"
#include "exchange/KnownExports.h"
#include "exchange/ui/BackgroundImport.h"
#include "platform/ui/GradientDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace envelopia {

struct AppContext;
class MappedFieldList;
class SourceFieldList;
class TNoDBFform;

enum class ImportTarget { NewBook, Append, Cancel };

class TImportForm : public GradientDialog {
    Q_OBJECT
public:
    // `sourceFields`: the first line's fields as the format step read them.
    // A header recognised as a known contacts export fills the lists for it;
    // the addresses are composed as seen from the user's country.
    TImportForm(AppContext &context, TNoDBFform &book, ImportSource source, const QStringList &sourceFields,
                QWidget *parent = nullptr);

    // The first activation's questions; false when the user cancelled.
    bool chooseTarget(ImportTarget target);
    void addToLine(int line);
    void removeFromLine(int line);
    void setMisc(int k, const QString &name);
    void setSkipHeader(bool on);
    // A record of the file shown under the field names (each source field's
    // value as its tip, each mapped line's values under the lines' names).
    void setSampleRecord(const QStringList &fields);
    // " &Begin Import ": true when entries were written (the window closes).
    bool BeginImportClick(const QString &newBookName = QString());
    void ViewSourceClick();

    ImportTarget target() const { return m_target; }
    const QStringList &sourceNames() const { return m_sourceNames; }
    SourceFieldList *sourceList() const { return m_source; }
    MappedFieldList *lineList(int line) const { return m_lines[std::size_t(line)]; }
    QString sampleText() const;
    QString sampleRecordText() const;
    // The lists as the user left them; while they are as a recognised
    // export filled them, that export's own composition.
    ImportMapping mapping() const;
    const std::optional<KnownExport> &recognised() const { return m_known; }
    // The reading of the file, done in the background when the import begins.
    BackgroundImport *reader() const { return m_reader; }
    bool skipsHeader() const;

private:
    void refreshSample();
    void refreshCaptions();
    void fillFrom(const ImportMapping &shown);
    ImportMapping listedMapping() const;
    bool importIntoNewBook(const QString &name);
    bool appendToCurrentBook();
    // The file read in the background with a progress bar and Cancel;
    // false after the message (a cancel included).
    bool readEntries(ImportReading &reading);

    AppContext &m_context;
    TNoDBFform &m_book;
    ImportSource m_import;
    QStringList m_sourceNames;
    std::optional<KnownExport> m_known;
    ImportTarget m_target = ImportTarget::Cancel;
    SourceFieldList *m_source;
    std::array<MappedFieldList *, 5> m_lines{};
    std::array<MappedFieldList *, 5> m_misc{};
    std::array<QLabel *, 5> m_captions{};
    QPlainTextEdit *m_sample;
    QPlainTextEdit *m_sampleValues;
    QWidget *m_sampleBox;
    QStringList m_sampleRecord;
    QCheckBox *m_skipHeader;
    BackgroundImport *m_reader;
};

// The target question ("New Address File?"): new book, append, or cancel.
ImportTarget askImportTarget(QWidget *parent);
// TGetAddressNameForm: up to eight letters and digits for the new book;
// empty when the user gave up.
QString askNewBookName(AppContext &context, QWidget *parent);

} // namespace envelopia
