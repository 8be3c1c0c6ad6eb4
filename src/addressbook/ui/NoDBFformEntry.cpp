// The address book window's entry in its boxes: shown, stored, and the
// question about typed changes before another entry shows or the window goes.
#include "addressbook/ui/NoDBFform.h"

#include "addressbook/ui/AddressListModel.h"
#include "addressbook/ui/NewAddressForm.h"
#include "core/AppContext.h"
#include "platform/UnsavedChanges.h"
#include "platform/ui/EightBitInput.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListView>

namespace envelopia {

// The question about typed changes has to come first, because fillBoxes overwrites the boxes. If
// the user chooses to stay, nothing is filled.
void TNoDBFform::showEntry(const QString &key)
{
    if (!settleChanges(key))
        return;
    fillBoxes(key);
}

// An unknown key leaves both the boxes and m_shownKey alone, so the two keep describing the same
// entry.
void TNoDBFform::fillBoxes(const QString &key)
{
    const qsizetype index = m_list.indexOfKey(key);
    if (index < 0)
        return;
    const AddressRecord &r = m_list.record(index);
    m_addressText->setPlainText(r.addressText().join(u'\n'));
    for (int i = 0; i < 5; ++i)
        m_fields[std::size_t(i)]->setText(r.fields[5 + i]);
    m_shownKey = key;
}

// A negative index writes no record but still sorts, saves and refills the list. Sorting can move
// entries, so the caller must not use its index again afterwards.
void TNoDBFform::storeBoxes(qsizetype index)
{
    if (index >= 0) {
        std::array<QString, 5> optional;
        for (int i = 0; i < 5; ++i)
            optional[std::size_t(i)] = m_fields[std::size_t(i)]->text();
        m_list.record(index) = addressFromText(m_addressText->toPlainText(), optional);
    }
    m_list.sort();
    saveBook();
    refill();
}

// Compares with the text exactly as fillBoxes builds it, not with a flag: a change typed and then
// undone by hand counts as no change.
bool TNoDBFform::boxesChanged(const AddressRecord &shown) const
{
    if (m_addressText->toPlainText() != shown.addressText().join(u'\n'))
        return true;
    for (int i = 0; i < 5; ++i) {
        if (m_fields[std::size_t(i)]->text() != shown.fields[5 + i])
            return true;
    }
    return false;
}

bool TNoDBFform::hasTypedChanges() const
{
    const qsizetype index = m_shownKey.isEmpty() ? -1 : m_list.indexOfKey(m_shownKey);
    return index >= 0 && boxesChanged(m_list.record(index));
}

bool TNoDBFform::mayLeave()
{
    if (!settleChanges(QString()))
        return false;
    // An edit kept in the list whose save failed would go with the window.
    if (!m_document.hasUnsavedChanges())
        return true;
    switch (askAboutUnsavedChanges(m_context.dialogs, QStringLiteral("The address book ") + m_document.fileName()
                                                          + QStringLiteral(", which could not be saved,"))) {
    case UnsavedChoice::Save:
        m_document.save();
        return !m_document.hasUnsavedChanges();
    case UnsavedChoice::Discard:
        // Dropped: the window opens again on the book as the file holds it.
        m_document.read();
        return true;
    case UnsavedChoice::Stay:
        return false;
    }
    return false;
}

void TNoDBFform::closeEvent(QCloseEvent *event)
{
    if (mayLeave())
        event->accept();
    else
        event->ignore();
}

// `nextKey`: the entry about to be shown; empty when the window goes.
bool TNoDBFform::settleChanges(const QString &nextKey)
{
    const bool leaving = nextKey.isEmpty();
    // An index of -1 means there is nothing to ask about: no entry is shown, the same one is
    // chosen again ("12" after "12"), or its key has left the list.
    const qsizetype index = m_shownKey.isEmpty() || (!leaving && nextKey == m_shownKey) ? -1 : m_list.indexOfKey(m_shownKey);
    if (index < 0 || !boxesChanged(m_list.record(index)))
        return true;
    const QString name = m_list.record(index).fields[0];
    const UnsavedChoice answer = askAboutUnsavedChanges(m_context.dialogs, QStringLiteral("The address of ") + name);
    if (answer == UnsavedChoice::Discard) {
        if (leaving)
            fillBoxes(m_shownKey); // dropped: the window opens again on the stored entry
        return true;
    }
    if (answer == UnsavedChoice::Stay) {
        // Stay: the changed entry stays selected, its boxes as typed.
        const int row = m_order->rowOfKey(m_shownKey.toInt());
        if (row >= 0)
            m_listView->setCurrentIndex(m_order->index(row, 0));
        return false;
    }
    storeBoxes(index);
    // Looked up only after storeBoxes, since sorting and refilling may have moved the next entry
    // to another row.
    const int row = leaving ? -1 : m_order->rowOfKey(nextKey.toInt());
    if (row >= 0)
        m_listView->setCurrentIndex(m_order->index(row, 0));
    return true;
}

} // namespace envelopia
