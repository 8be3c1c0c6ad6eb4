#pragma once
// Text boxes whose text goes into an 8-bit (Windows-1252) record keep out
// the characters that record cannot hold, at the moment they are typed,
// pasted or dropped, and say in a tool tip under the box which ones they
// left out. What the user sees in the box is then exactly what is stored:
// nothing turns into '?' on the way to the file. Boxes whose text goes to a
// file that keeps any script (address books) take every character instead,
// and stop when the slot is full.
#include "common/Cp1252.h"
#include "common/FixedText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>
#include <utility>

class QComboBox;
class QLineEdit;

namespace envelopia {

QString eightBitRefusalMessage(const QStringList &characters);
// Shows the message under `box` and keeps it as the box's last refusal.
void reportEightBitRefusal(QWidget *box, const QStringList &characters);
// The message last shown for `box`; empty when nothing was refused.
QString lastEightBitRefusal(const QWidget *box);

// One-line boxes: the validator takes the characters out of whatever
// reaches the box (typing, paste, drop, input methods) before it is shown.
class EightBitValidator : public QValidator {
    Q_OBJECT
public:
    explicit EightBitValidator(QWidget *box);
    State validate(QString &input, int &position) const override;

private:
    QWidget *m_box;
};
void keepEightBit(QLineEdit *box);
void keepEightBit(QComboBox *box); // an editable combo box

QString slotFullMessage(int capacity, TextForm form);
// A one-line box for a slot of any script: text beyond the slot is not
// taken, and the tip under the box says why.
class SlotTextValidator : public QValidator {
    Q_OBJECT
public:
    SlotTextValidator(QWidget *box, int capacity, TextForm form);
    State validate(QString &input, int &position) const override;

private:
    QWidget *m_box;
    int m_capacity;
    TextForm m_form;
};
// `form`: Utf8 for a slot of a file with a file-wide marker (address
// books), MarkedSlot for a slot that marks itself (envelope and label data).
void keepSlotText(QLineEdit *box, int capacity, TextForm form = TextForm::WideUtf8);
void keepSlotText(QComboBox *box, int capacity, TextForm form); // an editable combo box

// Multi-line boxes: every way text comes in is filtered. A tab has no place
// in an address or a note: Tab moves on to the next control, and a pasted
// tab becomes a blank.
template <class Edit>
class EightBitEditOf : public Edit {
public:
    template <class... Args>
    explicit EightBitEditOf(Args &&...args) : Edit(std::forward<Args>(args)...)
    {
        Edit::setTabChangesFocus(true);
    }

    // Inserts text from outside (a paste button) as the user would paste it.
    void insertUserText(const QString &text) { Edit::insertPlainText(kept(text)); }
    // For text that goes to a file of any script: every character is taken
    // (a tab still becomes a blank).
    void acceptAnyScript() { m_anyScript = true; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_anyScript || nonCp1252Characters(event->text()).isEmpty()) {
            Edit::keyPressEvent(event);
            return;
        }
        Edit::insertPlainText(kept(event->text()));
        event->accept();
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (m_anyScript || nonCp1252Characters(event->commitString()).isEmpty()) {
            Edit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        Edit::inputMethodEvent(&filtered);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!source->hasText()
            || ((m_anyScript || nonCp1252Characters(source->text()).isEmpty()) && !source->text().contains(u'\t'))) {
            Edit::insertFromMimeData(source);
            return;
        }
        QMimeData plain;
        plain.setText(kept(source->text()));
        Edit::insertFromMimeData(&plain);
    }

private:
    QString kept(const QString &text)
    {
        if (m_anyScript)
            return QString(text).replace(u'\t', u' ');
        const QStringList outside = nonCp1252Characters(text);
        if (!outside.isEmpty())
            reportEightBitRefusal(this, outside);
        return withoutNonCp1252(text).replace(u'\t', u' ');
    }

    bool m_anyScript = false;
};

using EightBitTextEdit = EightBitEditOf<QTextEdit>;
using EightBitPlainTextEdit = EightBitEditOf<QPlainTextEdit>;

} // namespace envelopia
