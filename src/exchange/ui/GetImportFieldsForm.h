#pragma once
// TGetImportFieldsForm ("Read Import Fields"): the file to import and how
// its records and fields are delimited, with a live preview. Page 1 the
// file, its encoding and type; page 2 the separator and string delimiter;
// page 3 the fixed columns.
#include "exchange/ImportFormat.h"
#include "exchange/TextEncodingDetection.h"
#include "platform/ui/GradientDialog.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace envelopia {

class ColumnBreakRuler;
class Dialogs;

class TGetImportFieldsForm : public GradientDialog {
    Q_OBJECT
public:
    TGetImportFieldsForm(Dialogs &dialogs, QWidget *parent = nullptr);

    void setFile(const QString &path);
    void BrowseClick();
    void NextClick();
    void BackClick();

    QString path() const;
    const ImportFormat &format() const { return m_format; }
    TextEncoding encoding() const { return m_encoding; }
    // The first record's fields, once Next ended the step.
    const QStringList &sourceFields() const { return m_sourceFields; }
    // The second record's fields (the first entry under a header), shown
    // under the field names while they are mapped; empty for a one-record file.
    QStringList sampleRecord() const;
    // The first records as the format cuts them (lines for fixed columns).
    const QStringList &preview() const { return m_preview; }

    int page() const;
    void setSeparator(QChar separator);
    void setQuote(std::optional<QChar> quote);
    void setEncoding(TextEncoding encoding);
    QTableWidget *grid() const { return m_grid; }
    ColumnBreakRuler *ruler() const { return m_ruler; }
    QPushButton *nextButton() const { return m_next; }

private:
    void fileChanged();
    void refreshPreview();
    void refreshGrid();
    void refreshRecords();
    QString headText() const;

    Dialogs &m_dialogs;
    ImportFormat m_format;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QByteArray m_head;
    QStringList m_lines;   // the first lines, for the detections and the ruler
    QStringList m_preview; // the first records
    QStringList m_sourceFields;

    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_file = nullptr;
    QWidget *m_typeBox = nullptr;
    QRadioButton *m_delimited = nullptr;
    QRadioButton *m_fixed = nullptr;
    QComboBox *m_encodings = nullptr;
    QPlainTextEdit *m_previewBox = nullptr;
    QButtonGroup *m_separators = nullptr;
    QLineEdit *m_other = nullptr;
    QButtonGroup *m_quotes = nullptr;
    QTableWidget *m_grid = nullptr;
    ColumnBreakRuler *m_ruler = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
};

} // namespace envelopia
