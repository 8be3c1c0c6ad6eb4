#pragma once
// The names of the changes a document can undo ("Typing", "Paste",
// "Insert Picture" ...), kept beside the document's own undo stack: a
// command names the change it is about to make, and every change that
// arrives unnamed is typing.
#include <QObject>
#include <QStringList>

class QTextDocument;

namespace envelopia {

class UndoNames : public QObject {
    Q_OBJECT
public:
    explicit UndoNames(QTextDocument &document);
    // The name of the next change the document records.
    void nameNextChange(const QString &name) { m_next = name; }
    // The name of the change undo would take back; empty when none.
    QString nextUndo() const;
    void undo();
    void clear();

signals:
    void changed();

private:
    void added();

    QTextDocument &m_document;
    QStringList m_names;
    QString m_next;
};

} // namespace envelopia
