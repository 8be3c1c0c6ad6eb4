/*
 * Keeps text boxes to what can be stored: one validator strips characters outside Windows-1252,
 * the other cuts text to a slot's capacity. Both change the input in place, move the caret to
 * match and return Acceptable, so an edit goes through shortened instead of being refused whole. A
 * tip under the box tells the user, and its text stays on the box as a property for
 * lastEightBitRefusal.
 */
#include "platform/ui/EightBitInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolTip>
#include <QVariant>

#include <algorithm>

namespace envelopia {
namespace {

constexpr char kRefusalProperty[] = "eightBitRefusal";

// The tip under the box, kept as the box's last refusal.
void showBoxTip(QWidget *box, const QString &message)
{
    box->setProperty(kRefusalProperty, message);
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), message, box);
}

} // namespace

QString eightBitRefusalMessage(const QStringList &characters)
{
    return QStringLiteral("Left out: %1\nEnvelopia keeps this text in Western European characters "
                          "(Windows-1252) and cannot store these.")
        .arg(characters.join(u' '));
}

void reportEightBitRefusal(QWidget *box, const QStringList &characters)
{
    showBoxTip(box, eightBitRefusalMessage(characters));
}

QString lastEightBitRefusal(const QWidget *box)
{
    return box->property(kRefusalProperty).toString();
}

EightBitValidator::EightBitValidator(QWidget *box) : QValidator(box), m_box(box) {}

QValidator::State EightBitValidator::validate(QString &input, int &position) const
{
    const QStringList outside = nonCp1252Characters(input);
    if (outside.isEmpty())
        return Acceptable;
    // The caret moves back by what is stripped before it, so this must come before input itself
    // changes: an a, a Greek omega and a b with the caret at 3 become ab with the caret at 2.
    position = int(withoutNonCp1252(QStringView(input).left(position)).size());
    input = withoutNonCp1252(input);
    reportEightBitRefusal(m_box, outside);
    return Acceptable;
}

void keepEightBit(QLineEdit *box)
{
    box->setValidator(new EightBitValidator(box));
}

// The combo box must be editable already, as lineEdit() is null otherwise.
void keepEightBit(QComboBox *box)
{
    // The refusal is shown under the box's own line, where the user types.
    box->setValidator(new EightBitValidator(box->lineEdit()));
}

QString slotFullMessage(int capacity, TextForm form)
{
    if (form == TextForm::WideUtf8)
        return QStringLiteral("This field is full: it holds %1 characters.").arg(capacity);
    // One arg() call fills both places marked %1.
    return QStringLiteral("This field is full: it holds %1 Western European letters, and fewer of other scripts "
                          "(they take two to four of its %1 bytes each).")
        .arg(capacity);
}

SlotTextValidator::SlotTextValidator(QWidget *box, int capacity, TextForm form)
    : QValidator(box), m_box(box), m_capacity(capacity), m_form(form)
{
}

QValidator::State SlotTextValidator::validate(QString &input, int &position) const
{
    const qsizetype kept = slotCharacters(input, m_capacity, m_form);
    if (kept == input.size())
        return Acceptable;
    // What was typed or pasted last is what does not fit: the text before
    // the caret is cut, the text after it stays.
    const qsizetype after = input.size() - position;
    // With capacity 10 and one byte per letter, pasting 12345 after abc in abcdefgh gives a tail
    // of 5, so the head is cut to abc12.
    const QString tail = input.right(after);
    // A slot never holds more code units than bytes.
    QString head = input.left(std::clamp<qsizetype>(m_capacity - tail.size(), 0, position));
    // Letters of several bytes can still be too much, so the head shrinks until head and tail fit
    // together or it is empty.
    while (!head.isEmpty() && slotCharacters(head + tail, m_capacity, m_form) < head.size() + tail.size()) {
        head.chop(1);
        // Chopping the low half of a surrogate pair would leave the high half alone, so that goes
        // too.
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
    }
    input = head + tail;
    position = int(head.size());
    showBoxTip(m_box, slotFullMessage(m_capacity, m_form));
    return Acceptable;
}

void keepSlotText(QLineEdit *box, int capacity, TextForm form)
{
    // A smaller limit of the box's own would cut the text before the validator sees it, and no tip
    // would appear.
    box->setMaxLength(32767);
    box->setValidator(new SlotTextValidator(box, capacity, form));
}

void keepSlotText(QComboBox *box, int capacity, TextForm form)
{
    box->setValidator(new SlotTextValidator(box->lineEdit(), capacity, form));
}

} // namespace envelopia
