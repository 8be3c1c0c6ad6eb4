#pragma once

#include <QSizeF>
#include <QTextDocument>

namespace envelopia {

// Holds back the layout of a document an editor shows while a whole letter
// is put into it. A page of no size makes the layout pass over each change;
// giving the size back lays the document out anew from the top a piece at a
// time while the window is idle, instead of the whole letter at once before
// the window can show its first page.
class LayoutPause
{
public:
    explicit LayoutPause(QTextDocument &document)
        : m_document(document), m_pageSize(document.pageSize())
    {
        m_document.setPageSize(QSizeF(0, 0));
    }
    ~LayoutPause() { m_document.setPageSize(m_pageSize); }
    LayoutPause(const LayoutPause &) = delete;
    LayoutPause &operator=(const LayoutPause &) = delete;

private:
    QTextDocument &m_document;
    QSizeF m_pageSize;
};

} // namespace envelopia
