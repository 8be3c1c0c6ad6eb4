#pragma once
#include <QLabel>

namespace envelopia {

// The small notice shown while the data folder is prepared.
class NoticeWindow : public QLabel {
    Q_OBJECT
public:
    explicit NoticeWindow(const QString &text = QStringLiteral("Copyng Files....."));
};

} // namespace envelopia
