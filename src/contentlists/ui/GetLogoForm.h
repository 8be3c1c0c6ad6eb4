#pragma once
// TGetLogoForm: the pictures of the logo folder as thumbnails; the user
// picks one for an envelope slot or a label sheet, opens it in a paint
// program, deletes it, or looks in another folder.
#include "platform/ui/GradientDialog.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>

class QFileSystemModel;
class QFrame;
class QLabel;
class QScrollArea;
class QTreeView;

namespace envelopia {

struct AppContext;

class TGetLogoForm : public GradientDialog {
    Q_OBJECT
public:
    // `currentLogo`: the logo file in force, put back by Cancel.
    TGetLogoForm(AppContext &context, const QString &title, const QString &currentLogo, QWidget *parent = nullptr);
    ~TGetLogoForm() override;

    // After OK: the chosen picture and its thumbnail size (the callers start
    // the logo at that size on their view).
    QString logoFile() const { return m_logoFile; }
    QImage preview() const { return m_preview; }
    QString selectionText() const;
    QString folder() const;
    QList<QFrame *> thumbnails() const { return m_thumbnails; }

    // The folder's panels at once, their pictures as the worker decodes them.
    void scan();
    // True until every picture of the last scan has arrived.
    bool thumbnailsPending() const;
    void changeFolder(const QString &folder);
    void selectFile(const QString &path);
    void UseSelectedClick();
    void EditSelectedClick();
    void DeleteSelectedClick();
    void SelectEditProgramClick();
    // "Add picture...": a picture from anywhere, chosen in the desktop's file
    // dialog, is copied into the folder shown and selected there.
    void AddPictureClick();
    void CancelClick();
    // "Logo in use:  NAME" (or "none").
    QString inUseText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void clearThumbnails();
    void showThumbnail(int generation, const QString &file, const std::optional<QImage> &picture);
    void markChosenLogo();
    void showFolderInTree();
    bool selectionMissing(const QString &text);
    // The picture read as a logo; nothing, after saying why, when it cannot be one.
    std::optional<QImage> usableLogo(const QString &path);

    AppContext &m_context;
    QString m_logoFile;
    QString m_remembered;
    QString m_selected;
    QImage m_preview;
    QLabel *m_selectionLabel;
    QLabel *m_inUseLabel;
    QLabel *m_previewLabel;
    QLabel *m_loading;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    QTreeView *m_folders;
    QFileSystemModel *m_folderModel;
    QList<QFrame *> m_thumbnails;
    // Which scan the worker's pictures belong to; shared with the worker so
    // it stops when the window rescans or goes.
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    int m_pending = 0;
};

} // namespace envelopia
