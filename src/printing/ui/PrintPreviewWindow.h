#pragma once
// The preview of a whole job before it prints: its pages drawn by the
// printing code itself (one page at a time, at the zoom shown), page
// navigation, zoom, and Print, which runs the same print as the window's
// own command.
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace envelopia {

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    // `render(page, dpi)`: page 0 to `pages` - 1 as a picture at `dpi`.
    // `print`: the job printed, after the preview closed.
    PrintPreviewWindow(const QString &title, int pages, std::function<QImage(int page, int dpi)> render,
                       std::function<void()> print, QWidget *parent = nullptr);

    int pageCount() const { return m_pages; }
    int currentPage() const { return m_page; } // 0 first
    void showPage(int page);
    // 0 fits the whole page in the window; else a percentage.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    QLabel *pageCaption() const { return m_caption; }
    // The picture shown, as drawn.
    QImage shownPicture() const { return m_shown; }

    void PrintClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw();

    int m_pages;
    int m_page = 0;
    int m_zoom = 0;
    std::function<QImage(int, int)> m_render;
    std::function<void()> m_print;
    QLabel *m_caption;
    QLabel *m_picture;
    QScrollArea *m_scroll;
    QComboBox *m_zooms;
    QPushButton *m_first;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_last;
    QImage m_shown;
    QSizeF m_pageInches{8.5, 11}; // the last page drawn, in inches
};

} // namespace envelopia
