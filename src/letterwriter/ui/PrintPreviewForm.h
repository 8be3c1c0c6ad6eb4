#pragma once
// The print preview: the letter's pages as they will print, one at a time,
// centred in a scrolling area, with zoom, paging, print and print set-up.
// The page that holds the caret is framed in red.
#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QScrollArea;

namespace envelopia {

struct PreviewSource {
    // The pages drawn at a resolution in dots per inch.
    std::function<QList<QImage>(int dpi)> render;
    int caretPage = 1;
    std::function<void()> print;
    std::function<void()> printSetup;
};

class PrintPreviewForm : public QDialog {
    Q_OBJECT
public:
    PrintPreviewForm(PreviewSource source, QWidget *parent = nullptr);
    int zoom() const { return m_zoom; }
    int page() const { return m_page; }
    int pageCount() const { return int(m_pages.size()); }
    // The picture shown, frame included.
    QImage shownPage() const;

    void zoomIn();
    void zoomOut();
    void nextPage();
    void priorPage();

private:
    void render();
    void showPage(int page);

    PreviewSource m_source;
    QList<QImage> m_pages;
    int m_zoom = 50;
    int m_page = 1;
    QLabel *m_zoomLabel;
    QLabel *m_pageLabel;
    QLabel *m_picture;
    QScrollArea *m_area;
};

} // namespace envelopia
