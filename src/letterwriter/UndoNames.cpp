/*
 * Keeps a list of names in step with the document's undo steps, oldest first: each new step takes
 * the pending name or "Typing", and undoing drops names from the end.
 */
#include "letterwriter/UndoNames.h"

#include <QTextDocument>

namespace envelopia {

UndoNames::UndoNames(QTextDocument &document) : m_document(document)
{
    connect(&document, &QTextDocument::undoCommandAdded, this, &UndoNames::added);
    connect(&document, &QTextDocument::undoAvailable, this, [this](bool available) {
        if (!available)
            m_names.clear();
        emit changed();
    });
}

void UndoNames::added()
{
    const int steps = m_document.availableUndoSteps();
    // Steps may have been undone on the document directly: with five names, two steps undone and
    // one added, steps is 4, so the list shrinks to three before the append.
    while (m_names.size() >= steps && !m_names.isEmpty())
        m_names.removeLast();
    m_names.append(m_next.isEmpty() ? QStringLiteral("Typing") : m_next);
    m_next.clear();
    emit changed();
}

QString UndoNames::nextUndo() const
{
    if (!m_document.isUndoAvailable() || m_names.isEmpty())
        return {};
    return m_names.last();
}

void UndoNames::undo()
{
    m_document.undo();
    while (m_names.size() > m_document.availableUndoSteps())
        m_names.removeLast();
    emit changed();
}

void UndoNames::clear()
{
    m_names.clear();
    m_next.clear();
    emit changed();
}

} // namespace envelopia
