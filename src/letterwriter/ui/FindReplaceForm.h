#pragma once
// Find and Replace for the letter: a text, an optional replacement, match
// case and whole words; Find Next wraps round to the start once.
#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace envelopia {

// The search itself, for the window and its tests.
struct FindRequest {
    QString text;
    QString replacement;
    bool matchCase = false;
    bool wholeWords = false;
    QTextDocument::FindFlags flags() const;
};
// Selects the next match after the caret, wrapping round once; false when
// there is none.
bool findNext(QTextEdit &editor, const FindRequest &request);
// Replaces the selection when it is a match, then finds the next.
bool replaceNext(QTextEdit &editor, const FindRequest &request);
// Replaces every match as one change; the number replaced.
int replaceAll(QTextEdit &editor, const FindRequest &request);

class FindReplaceForm : public QDialog {
    Q_OBJECT
public:
    FindReplaceForm(QTextEdit &editor, bool replacing, QWidget *parent = nullptr);

signals:
    // Before a replacement changes the document.
    void replacing();

private:
    FindRequest request() const;

    QTextEdit &m_editor;
    QLineEdit *m_text;
    QLineEdit *m_replacement = nullptr;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
    QLabel *m_status;
};

} // namespace envelopia
