#pragma once
// The label window's sheet: which address goes on which label. Each label
// clicked takes the address box as a new print entry; "Fill Entire Sheet"
// puts one entry on every label still empty.
#include "exchange/PrintList.h"
#include "labels/LabelPrinter.h"

namespace envelopia {

// What a label of the sheet miniature shows: the start of the first line,
// three characters per inch of label width.
QString labelShortText(const QString &firstLine, double labelWidth);

class LabelSheetAssignment {
public:
    explicit LabelSheetAssignment(int labels) : m_labels(labels) {}

    int labels() const { return m_labels; }
    // Label n (1 to N) takes the box's first six lines (up to 75 characters
    // each) as a new print entry keyed by its first line.
    void assign(int n, const QStringList &boxLines, LabelAlignment alignment);
    // One entry of the box's lines, taken as `assign` takes them, on every
    // empty label; every label takes the alignment. Returns the labels that
    // were empty.
    QList<int> fill(const QStringList &boxLines, LabelAlignment alignment);
    void clearLabel(int n);
    void clear();

    const SheetPlan &plan() const { return m_plan; }
    const TPrintList &printList() const { return m_printList; }
    // Each print entry's lines, by entry index, for the print engine.
    QList<QStringList> addresses() const;

private:
    int m_labels;
    SheetPlan m_plan{};
    TPrintList m_printList;
};

} // namespace envelopia
