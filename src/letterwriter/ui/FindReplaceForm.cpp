/*
 * Searches and replaces text in a QTextEdit, through free functions that need no window and a
 * dialog that drives them. The dialog builds a fresh FindRequest from its fields at each press.
 * Between presses the editor's own cursor is the state: findNext() starts from it and leaves the
 * match selected, and replaceNext() recognises that selection as the match to replace.
 */
#include "letterwriter/ui/FindReplaceForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace envelopia {

QTextDocument::FindFlags FindRequest::flags() const
{
    QTextDocument::FindFlags f;
    if (matchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        f |= QTextDocument::FindWholeWords;
    return f;
}

// The search starts behind the current selection, so repeated calls move on from match to match.
// The second search, from position 0, may come back to the same match when it is the sole one.
// Without a match the selection stays as it was.
bool findNext(QTextEdit &editor, const FindRequest &request)
{
    if (request.text.isEmpty())
        return false;
    QTextCursor found = editor.document()->find(request.text, editor.textCursor(), request.flags());
    if (found.isNull())
        found = editor.document()->find(request.text, 0, request.flags());
    if (found.isNull())
        return false;
    editor.setTextCursor(found);
    return true;
}

namespace {

bool selectionMatches(const QTextCursor &cursor, const FindRequest &request)
{
    return cursor.hasSelection()
           && QString::compare(cursor.selectedText(), request.text,
                               request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

} // namespace

// insertText() leaves the cursor behind the new text, and handing it back to the editor makes
// findNext() go on from there. The result tells whether another match was found, not whether
// anything was replaced.
bool replaceNext(QTextEdit &editor, const FindRequest &request)
{
    QTextCursor cursor = editor.textCursor();
    if (selectionMatches(cursor, request))
        cursor.insertText(request.replacement);
    editor.setTextCursor(cursor);
    return findNext(editor, request);
}

int replaceAll(QTextEdit &editor, const FindRequest &request)
{
    if (request.text.isEmpty())
        return 0;
    QTextDocument &document = *editor.document();
    QTextCursor edit(&document);
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = document.find(request.text, 0, request.flags());
    while (!found.isNull()) {
        found.insertText(request.replacement);
        ++count;
        // The search resumes behind the inserted text, so a replacement containing the search text
        // is not matched again: replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
        found = document.find(request.text, found, request.flags());
    }
    edit.endEditBlock();
    return count;
}

FindReplaceForm::FindReplaceForm(QTextEdit &editor, bool replacing, QWidget *parent)
    : QDialog(parent), m_editor(editor)
{
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto *form = new QFormLayout;
    m_text = new QLineEdit(editor.textCursor().selectedText(), this);
    form->addRow(QStringLiteral("Fi&nd what:"), m_text);
    if (replacing) {
        m_replacement = new QLineEdit(this);
        form->addRow(QStringLiteral("Re&place with:"), m_replacement);
    }
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_wholeWords = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    form->addRow(m_matchCase);
    form->addRow(m_wholeWords);
    m_status = new QLabel(this);
    form->addRow(m_status);

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString &caption, auto action) {
        auto *b = new QPushButton(caption, this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    const auto notFound = [this](bool found) {
        m_status->setText(found ? QString() : QStringLiteral("Search text not found."));
    };
    button(QStringLiteral("&Find Next"), [this, notFound] { notFound(findNext(m_editor, request())); })->setDefault(true);
    if (replacing) {
        button(QStringLiteral("&Replace"), [this, notFound] {
            // Needs this-> because the constructor's bool parameter hides the signal of the same
            // name.
            emit this->replacing();
            notFound(replaceNext(m_editor, request()));
        });
        button(QStringLiteral("Replace &All"), [this] {
            emit this->replacing();
            m_status->setText(QStringLiteral("%1 replaced.").arg(replaceAll(m_editor, request())));
        });
    }
    button(QStringLiteral("Close"), &QDialog::reject);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
}

// The values follow the order of FindRequest's fields. A Find window has no replacement field, so
// the replacement is empty.
FindRequest FindReplaceForm::request() const
{
    return {m_text->text(), m_replacement ? m_replacement->text() : QString(), m_matchCase->isChecked(),
            m_wholeWords->isChecked()};
}

} // namespace envelopia
